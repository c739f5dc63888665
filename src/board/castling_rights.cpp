/*
 * Decides whether king and rook still stand unmoved, by comparing a board with its search root and
 * then walking its parent chain.
 */
#include "board/castling_rights.h"

#include "board/search_context.h"

bool HasLineMoveLandedOn(const TChessboard* board, int square) {
  for (const TChessboard* b = board; b->m_pParent != nullptr; b = b->m_pParent)
    if (b->m_LastMove.m_ucTo == square) return true;
  return false;
}

bool AreCastlingMenUnmoved(const TChessboard* board, int kingSquare, int rookSquare) {
  if (board->m_pSearchContext == nullptr) return false;
  const TChessboard* root = board->m_pSearchContext->m_State->m_pRootNode;
  if (root == nullptr) return false;
  // Both code comparisons come before the walks, so the parent chain is followed only when they
  // match.
  if (root->m_ucSquares[kingSquare] != board->m_ucSquares[kingSquare]) return false;
  if (root->m_ucSquares[rookSquare] != board->m_ucSquares[rookSquare]) return false;
  return !HasLineMoveLandedOn(board, kingSquare) && !HasLineMoveLandedOn(board, rookSquare);
}
