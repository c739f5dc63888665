#pragma once
// The pseudo-legal moves of the side in a list with room to spill over:
// each man's moves go straight into the list, with no copy through a
// buffer of its own, for the nodes that list them at every step.

#include "board/chessboard.h"
#include "board/evasions.h"
#include "board/move.h"
#include "board/move_generators.h"

// The evasions when the side is in check, else the moves of every man of
// the side from a1 to h8 until MAX_MOVES is passed. Out holds MAX_MOVES +
// FIGURE_MOVE_ROOM (a man starting at MAX_MOVES writes all of his); the
// count is returned.
template <bool White>
inline int ListSideMovesInSpillRoom(const TChessboard* board, TMove* out) {
  if constexpr (White) {
    if (board->m_cWhiteKingChecker != CHECKER_NONE) return GenerateWhiteEvasions(board, out);
  } else {
    if (board->m_cBlackKingChecker != CHECKER_NONE) return GenerateBlackEvasions(board, out);
  }
  int count = 0;
  for (int square = 0; square < 64 && count <= MAX_MOVES; ++square) {
    const TFigureCode code = board->m_ucSquares[square];
    if constexpr (White) {
      if (IsWhite(code)) count += GenerateWhiteFigureMoves(board, square, out + count);
    } else {
      if (IsBlack(code)) count += GenerateBlackFigureMoves(board, square, out + count);
    }
  }
  return count;
}
