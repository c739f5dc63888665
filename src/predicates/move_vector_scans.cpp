#include "predicates/move_vector_scans.h"

bool MoveVectorContains(const std::vector<TMove>& moves, int from, int to, int promotionKind) {
  for (const TMove& m : moves)
    if (m.m_ucFrom == from && m.m_ucTo == to && m.PromotionKind() == (promotionKind & MOVE_PROMOTION_MASK)) return true;
  return false;
}

TMove* MoveVectorBack(std::vector<TMove>& moves) { return &moves.back(); }

std::uint8_t CountMarkedMoves(const TChessboard* /*board*/, int count, const TMove* moves) {
  int n = 0;
  for (int i = 0; i < count; ++i)
    if ((moves[i].m_ucPromotion & MOVE_MARK_FILTERED) != 0 && moves[i].m_ucExtra != 0) ++n;
  return static_cast<std::uint8_t>(n);
}
