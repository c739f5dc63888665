#pragma once
// The one man standing between two squares of a line.

#include "board/board_geometry.h"
#include "board/chessboard.h"
#include "board/figure_codes.h"

// The square of the only man strictly between two aligned squares (the
// caller knows they are aligned); NO_SQUARE when none stands there or more.
inline int SoleManBetween(const TChessboard* board, int from, int to) {
  const int step = board_geometry::LineFromTo(from, to).step;
  int man = NO_SQUARE;
  for (int s = from + step; s != to; s += step) {
    if (board->m_ucSquares[s] == EMPTY) continue;
    if (man != NO_SQUARE) return NO_SQUARE;
    man = s;
  }
  return man;
}
