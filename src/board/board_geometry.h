#pragma once
// Small ray helpers shared by the attack, pin and attacker-list code.

#include <cstdint>

#include "board/chessboard.h"

namespace board_geometry {

constexpr int Sign(int x) { return (x > 0) - (x < 0); }
constexpr int Abs(int x) { return x < 0 ? -x : x; }

// a1, h1, a8 or h8.
constexpr bool IsCorner(int square) {
  return (FileOf(square) == 0 || FileOf(square) == 7) && (RankOf(square) == 0 || RankOf(square) == 7);
}

// True when a and b share a file, a rank or a diagonal (a != b not required).
constexpr bool AreAligned(int a, int b) {
  const int df = FileOf(a) - FileOf(b);
  const int dr = RankOf(a) - RankOf(b);
  return df == 0 || dr == 0 || Abs(df) == Abs(dr);
}

// The common line of two squares as make-move walks it: the square step
// from the first toward the second (8 * rank step + file step; 0 when they
// are equal or on no common line) and how many squares lie beyond the first
// in that direction before the edge.
struct TLineStep {
  std::int8_t step;
  std::uint8_t squaresToEdge;
};

struct TLineTable {
  TLineStep lines[64][64];
};

constexpr TLineTable MakeLineTable() {
  TLineTable table{};
  for (int a = 0; a < 64; ++a)
    for (int b = 0; b < 64; ++b) {
      const int df = FileOf(b) - FileOf(a), dr = RankOf(b) - RankOf(a);
      if (a == b || !(df == 0 || dr == 0 || Abs(df) == Abs(dr))) continue;
      const int fs = Sign(df), rs = Sign(dr);
      int n = 0;
      for (int f = FileOf(a) + fs, r = RankOf(a) + rs; OnBoard(f, r); f += fs, r += rs) ++n;
      table.lines[a][b] = {static_cast<std::int8_t>(8 * rs + fs), static_cast<std::uint8_t>(n)};
    }
  return table;
}

inline constexpr TLineTable kLineTable = MakeLineTable();

constexpr TLineStep LineFromTo(int a, int b) { return kLineTable.lines[a][b]; }
// Without short circuits: the answer costs no branch.
constexpr bool IsStraightStep(int step) { return (step == 1) | (step == -1) | (step == 8) | (step == -8); }

// Which men could reach the second square from the first in one move, by
// the kind bits: KIND_BISHOP on a common diagonal, KIND_ROOK on a common
// file or rank, KIND_KNIGHT a knight's jump away, KIND_KING a step away, and
// kWhitePawnReach or kBlackPawnReach where a pawn of that colour captures
// onto it. Lets the check tests refuse most men by one look-up.
inline constexpr std::uint8_t kWhitePawnReach = 0x20;
inline constexpr std::uint8_t kBlackPawnReach = 0x40;

struct TReachTable {
  std::uint8_t kinds[64][64];
};

constexpr TReachTable MakeReachTable() {
  TReachTable table{};
  for (int a = 0; a < 64; ++a)
    for (int b = 0; b < 64; ++b) {
      const int df = FileOf(b) - FileOf(a), dr = RankOf(b) - RankOf(a);
      if (a == b) continue;
      std::uint8_t bits = 0;
      if (Abs(df) == Abs(dr)) bits |= KIND_BISHOP;
      if (df == 0 || dr == 0) bits |= KIND_ROOK;
      if (Abs(df) * Abs(dr) == 2) bits |= KIND_KNIGHT;
      if (Abs(df) <= 1 && Abs(dr) <= 1) bits |= KIND_KING;
      if (Abs(df) == 1 && dr == 1) bits |= kWhitePawnReach;
      if (Abs(df) == 1 && dr == -1) bits |= kBlackPawnReach;
      table.kinds[a][b] = bits;
    }
  return table;
}

inline constexpr TReachTable kReachTable = MakeReachTable();

// KIND_ROOK for a common file or rank, KIND_BISHOP for a common diagonal,
// 0 for no common line (and for a square with itself).
constexpr std::uint8_t LineKind(int a, int b) { return kReachTable.kinds[a][b] & (KIND_ROOK | KIND_BISHOP); }

// A knight's jump apart.
constexpr bool IsKnightJump(int a, int b) { return (kReachTable.kinds[a][b] & KIND_KNIGHT) != 0; }

// True when every square strictly between two distinct aligned squares is
// empty (the caller knows they are aligned).
inline bool IsAlignedWalkClear(const TChessboard* board, int from, int to) {
  const int step = LineFromTo(from, to).step;
  for (int s = from + step; s != to; s += step)
    if (board->m_ucSquares[s] != EMPTY) return false;
  return true;
}

// Square of the first man beyond `from` along the line, -1 at the edge.
inline int FirstManAlong(const TChessboard* board, int from, TLineStep line) {
  int s = from;
  for (int i = 0; i < line.squaresToEdge; ++i) {
    s += line.step;
    if (board->m_ucSquares[s] != EMPTY) return s;
  }
  return -1;
}

// Walking the line from `origin` through `vacated` (which must lie on it,
// and is itself not looked at): the first man beyond the vacated square,
// or -1 when a man stands before it or none stands beyond it.
inline int FirstManBeyondVacated(const TChessboard* board, int origin, int vacated, TLineStep line) {
  int s = origin;
  bool passed = false;
  for (int i = 0; i < line.squaresToEdge; ++i) {
    s += line.step;
    if (s == vacated) {
      passed = true;
      continue;
    }
    if (board->m_ucSquares[s] == EMPTY) continue;
    return passed ? s : -1;
  }
  return -1;
}

// How many squares a ray from each square runs before the edge, by
// direction ((fileStep + 1) * 3 + rankStep + 1; the null direction 0).
struct TRayLengths {
  std::uint8_t lengths[64][9];
};

constexpr TRayLengths MakeRayLengths() {
  TRayLengths table{};
  for (int s = 0; s < 64; ++s)
    for (int fs = -1; fs <= 1; ++fs)
      for (int rs = -1; rs <= 1; ++rs) {
        if (fs == 0 && rs == 0) continue;
        int n = 0;
        for (int f = FileOf(s) + fs, r = RankOf(s) + rs; OnBoard(f, r); f += fs, r += rs) ++n;
        table.lengths[s][(fs + 1) * 3 + rs + 1] = static_cast<std::uint8_t>(n);
      }
  return table;
}

inline constexpr TRayLengths kRayLengths = MakeRayLengths();

// Square of the first man on the ray from (file, rank) in steps of
// (fileStep, rankStep), the start excluded; -1 when the ray leaves the board.
inline int FirstManOnRay(const TChessboard* board, int file, int rank, int fileStep, int rankStep) {
  const bool unitStep = fileStep >= -1 && fileStep <= 1 && rankStep >= -1 && rankStep <= 1;
  if (unitStep && OnBoard(file, rank) && (fileStep != 0 || rankStep != 0)) {
    int s = SquareAt(file, rank);
    const int step = 8 * rankStep + fileStep;
    for (int n = kRayLengths.lengths[s][(fileStep + 1) * 3 + rankStep + 1]; n > 0; --n) {
      s += step;
      if (board->m_ucSquares[s] != EMPTY) return s;
    }
    return -1;
  }
  // Starts off the board and odd steps walk square by square.
  for (;;) {
    file += fileStep;
    rank += rankStep;
    if (!OnBoard(file, rank)) return -1;
    const int s = SquareAt(file, rank);
    if (board->m_ucSquares[s] != EMPTY) return s;
  }
}

// True when every square strictly between two aligned squares is empty;
// false for squares on no common line.
inline bool IsWalkClear(const TChessboard* board, int from, int to) {
  if (from == to) return true;
  if (((from | to) & ~63) == 0) {
    const TLineStep line = LineFromTo(from, to);
    if (line.step == 0) return false;
    for (int s = from + line.step; s != to; s += line.step)
      if (board->m_ucSquares[s] != EMPTY) return false;
    return true;
  }
  if (!AreAligned(from, to)) return false;
  const int fileStep = Sign(FileOf(to) - FileOf(from));
  const int rankStep = Sign(RankOf(to) - RankOf(from));
  const int step = 8 * rankStep + fileStep;
  for (int s = from + step; s != to; s += step)
    if (board->m_ucSquares[s] != EMPTY) return false;
  return true;
}

// The first man on the ray matches the slider mask ((code & mask) == mask).
inline bool RayEndsOnSlider(const TChessboard* board, int file, int rank, int fileStep, int rankStep,
                            TFigureCode mask) {
  const int s = FirstManOnRay(board, file, rank, fileStep, rankStep);
  return s >= 0 && (board->m_ucSquares[s] & mask) == mask;
}

}  // namespace board_geometry
