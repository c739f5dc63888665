/*
 * Scans from the a-file, so the lowest file wins; pawn + 8 stays on the board, 48..55 giving
 * 56..63.
 */
#include "predicates/white_pawn_before_promotion.h"

std::uint8_t FindWhitePawnBeforePromotion(const TChessboard* board) {
  for (int pawn = SquareAt(0, 6); pawn <= SquareAt(7, 6); ++pawn)
    if (board->m_ucSquares[pawn] == WHITE_PAWN && board->m_ucSquares[pawn + 8] == EMPTY)
      return static_cast<std::uint8_t>(pawn);
  return NO_SQUARE;
}
