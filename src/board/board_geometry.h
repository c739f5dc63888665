#pragma once
// Small ray helpers shared by the attack, pin and attacker-list code.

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

// Square of the first man on the ray from (file, rank) in steps of
// (fileStep, rankStep), the start excluded; -1 when the ray leaves the board.
inline int FirstManOnRay(const TChessboard* board, int file, int rank, int fileStep, int rankStep) {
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
