/*
 * Tallies in an int and narrows to a byte on return, so results reach 255.
 */
#include "predicates/move_vector_scans.h"

std::uint8_t CountMarkedMoves(const TChessboard* /*board*/, int count, const TMove* moves) {
  int n = 0;
  for (int i = 0; i < count; ++i)
    if ((moves[i].m_ucPromotion & MOVE_MARK_FILTERED) != 0 && moves[i].m_ucExtra != 0) ++n;
  return static_cast<std::uint8_t>(n);
}
