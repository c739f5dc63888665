#pragma once
// How many men stand on a board, in the two readings the callers use.

#include "board/chessboard.h"

// Every occupied square counted: right for any board, also one that is
// being set up and may lack a king or kept figure counts.
constexpr int MenOnBoard(const TChessboard* board) {
  int men = 0;
  for (const TFigureCode code : board->m_ucSquares) men += code != EMPTY;
  return men;
}

// The two kings and the figure counts: the same number on a search board
// (both kings stand and make-move keeps the counts), read without a walk
// over the squares.
constexpr int MenByFigureCounts(const TChessboard* board) {
  int men = 2;
  for (const std::uint8_t count : board->m_ucFigureCounts) men += count;
  return men;
}
