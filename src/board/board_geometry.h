#pragma once
// The board's square and line words (edges, common lines, the square range)
// and the ray helpers shared by the attack, pin and attacker-list code.

#include <cstdint>

#include "board/chessboard.h"

namespace board_geometry {

constexpr int Sign(int x) { return (x > 0) - (x < 0); }
constexpr int Abs(int x) { return x < 0 ? -x : x; }

// The squares a1..h8 in index order: `for (const int s : kAllSquares)`.
struct TSquareRange {
  struct TIterator {
    int square;
    constexpr int operator*() const { return square; }
    constexpr TIterator& operator++() {
      ++square;
      return *this;
    }
    constexpr bool operator!=(TIterator other) const { return square != other.square; }
  };
  constexpr TIterator begin() const { return {0}; }
  constexpr TIterator end() const { return {64}; }
};
inline constexpr TSquareRange kAllSquares{};

// Ranks by their number on the board (rank 1 is White's back rank).
inline constexpr int kRank1 = 0, kRank2 = 1, kRank3 = 2, kRank4 = 3;
inline constexpr int kRank5 = 4, kRank6 = 5, kRank7 = 6, kRank8 = 7;
// Square-index steps.
inline constexpr int kStepNorth = 8, kStepSouth = -8, kStepEast = 1, kStepWest = -1;

// A file or rank number at one edge of the board (0 or 7).
constexpr bool IsEdgeCoordinate(int coordinate) { return coordinate == 0 || coordinate == 7; }
// On the first or last file or rank.
constexpr bool IsEdgeSquare(int file, int rank) { return file == 0 || file == 7 || rank == 0 || rank == 7; }
constexpr bool IsEdgeSquare(int square) { return IsEdgeSquare(FileOf(square), RankOf(square)); }
// How many squares lie between the square and the nearest edge (0 on the edge, 3 in the centre).
constexpr int SquareEdgeDistance(int square) {
  const int f = EdgeDistance[FileOf(square)], r = EdgeDistance[RankOf(square)];
  return f < r ? f : r;
}

// Two distinct squares on a common diagonal.
constexpr bool OnOneDiagonal(int a, int b) {
  const int df = Abs(FileOf(a) - FileOf(b));
  return df != 0 && df == Abs(RankOf(a) - RankOf(b));
}
// On a common diagonal, or the same square.
constexpr bool OnOneDiagonalOrSame(int a, int b) { return Abs(FileOf(a) - FileOf(b)) == Abs(RankOf(a) - RankOf(b)); }
// Two distinct squares on a common file or rank.
constexpr bool OnOneFileOrRank(int a, int b) { return a != b && (FileOf(a) == FileOf(b) || RankOf(a) == RankOf(b)); }
// On a common file or rank, or the same square.
constexpr bool OnOneFileOrRankOrSame(int a, int b) { return FileOf(a) == FileOf(b) || RankOf(a) == RankOf(b); }
// On one edge file or one edge rank together (the same edge square too).
constexpr bool OnOneEdgeLine(int a, int b) {
  return (FileOf(a) == FileOf(b) && IsEdgeCoordinate(FileOf(a))) ||
         (RankOf(a) == RankOf(b) && IsEdgeCoordinate(RankOf(a)));
}
// Two distinct squares on a common file, rank or diagonal (AreAligned below
// takes the same square too).
constexpr bool OnOneLine(int a, int b) {
  const int df = Abs(FileOf(a) - FileOf(b)), dr = Abs(RankOf(a) - RankOf(b));
  return a != b && (df == 0 || dr == 0 || df == dr);
}
// Three squares on one straight line of the plane (any slope; two equal squares count as collinear).
constexpr bool AreCollinear(int a, int b, int c) {
  return (FileOf(b) - FileOf(a)) * (RankOf(c) - RankOf(a)) == (RankOf(b) - RankOf(a)) * (FileOf(c) - FileOf(a));
}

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
