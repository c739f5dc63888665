#pragma once
// The board copied into its child slot, linked to it as parent, whatever
// plies are left (CopyIntoChildSlot refuses at none).

#include "board/chessboard.h"
#include "board/search_context.h"

inline TChessboard* CopyToChildSlot(TChessboard* board) {
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  child->m_pParent = board;
  return child;
}
