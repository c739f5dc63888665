/*
 * Makes a pass as a king move from a square to itself on the child slot, and recognises it later
 * by that null last move and the checker recorded on the parent.
 */
#include "board/white_pass.h"

#include <cstdint>

#include "board/move.h"
#include "board/search_context.h"

TChessboard* MakeWhitePassOnChildSlot(TChessboard* board) {
  return MakePassOnChildSlot(board, board->WhiteKingSquare());
}

TChessboard* MakePassOnChildSlot(TChessboard* board, int kingSquare) {
  if (board->m_usPliesLeft == 0) return nullptr;
  TChessboard* pass = ChildSlotOf(board);
  *pass = *board;
  // The copy brought over the board's own parent, plies and last move, so these three are set
  // after it.
  pass->m_pParent = board;
  pass->m_usPliesLeft = static_cast<std::uint16_t>(board->m_usPliesLeft - 1);
  pass->m_LastMove = MakeMove(kingSquare, kingSquare);
  board->m_pSearchContext->m_State->m_Line.m_usPlyMaxValues[pass->m_usPliesLeft] = 0;
  return pass;
}

bool IsPassInCheck(const TChessboard* board) {
  return board->m_LastMove.IsNull() && board->m_pParent != nullptr && board->m_pParent->m_cWhiteKingChecker >= 0;
}

int PassCheckerSquare(const TChessboard* board) {
  if (!IsPassInCheck(board)) return -1;
  const int checker = board->m_pParent->m_cWhiteKingChecker;
  // A double check is recorded as 64, one past the last square 63, and so gives -1.
  return checker < 64 ? checker : -1;
}
