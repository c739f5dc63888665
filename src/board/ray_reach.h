#pragma once
// How far a slider reaches along one ray: the mobility counts of the
// heuristics weigh a man by these squares.

#include "board/chessboard.h"

// The squares a slider on `square` reaches along the ray in steps of
// (fileStep, rankStep): the empty ones up to the first man, and that man's
// own when takes(code) says the slider may take it.
template <class TTakes>
constexpr int CountRayReach(const TChessboard* board, int square, int fileStep, int rankStep, TTakes takes) {
  int n = 0;
  for (int f = FileOf(square) + fileStep, r = RankOf(square) + rankStep; OnBoard(f, r); f += fileStep, r += rankStep) {
    const TFigureCode code = board->m_ucSquares[SquareAt(f, r)];
    if (code != EMPTY) return takes(code) ? n + 1 : n;
    ++n;
  }
  return n;
}
