#pragma once
// The one man standing between two squares of a line.

#include "board/board_geometry.h"
#include "board/chessboard.h"

// The square of the only man strictly between two distinct aligned squares
// (the caller knows they are aligned); -1 when none stands there or more
// than one does.
inline int LoneManBetween(const TChessboard* board, int from, int to) {
  const int step = board_geometry::LineFromTo(from, to).step;
  int between = -1;
  for (int s = from + step; s != to; s += step) {
    if (board->m_ucSquares[s] == EMPTY) continue;
    if (between >= 0) return -1;
    between = s;
  }
  return between;
}
