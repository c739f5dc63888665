#pragma once
// Whether the move that led to the board moved a pawn or took a man: no
// position before it can come back. A board without a parent counts as one
// (nothing earlier to repeat); a pass does not.

#include "board/chessboard.h"
#include "board/figure_codes.h"
#include "board/move.h"

inline bool WasPawnMoveOrCapture(const TChessboard* board) {
  const TChessboard* before = board->m_pParent;
  if (before == nullptr) return true;
  const TMove m = board->m_LastMove;
  if (m.IsNull()) return false;
  return KindOf(before->m_ucSquares[m.m_ucFrom]) == KIND_PAWN || before->m_ucSquares[m.m_ucTo] != EMPTY;
}
