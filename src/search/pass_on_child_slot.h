#pragma once
// A pass of the side to move, made on the board's child slot: a null move on
// that side's king square, one ply fewer, and the line's bound entry for the
// board's plies cleared. Checkers stay as they were. Null when no ply is
// left. (The Black mobility questions' White pass, white_pass.h, clears the
// pass's own entry instead.)

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/search_context.h"

inline TChessboard* MakeSearchPassOnChildSlot(TChessboard* board, int kingSquare) {
  if (board->m_usPliesLeft == 0) return nullptr;
  TChessboard* pass = ChildSlotOf(board);
  *pass = *board;
  pass->m_pParent = board;
  pass->m_LastMove = MakeMove(kingSquare, kingSquare);
  pass->m_usPliesLeft = static_cast<std::uint16_t>(board->m_usPliesLeft - 1);
  pass->m_pSearchContext->m_State->m_Line.m_usPlyMaxValues[board->m_usPliesLeft] = 0;
  return pass;
}
