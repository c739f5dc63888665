/*
 * Finds the alternatives to a promotion kind by filtering a fixed table, whose order is the order
 * of the result.
 */
#include "search/promotion_kinds.h"

#include "board/figure_codes.h"

namespace {

constexpr std::uint8_t PROMOTION_KINDS_ASCENDING[] = {KIND_BISHOP, KIND_ROOK, KIND_QUEEN, KIND_KNIGHT};

}  // namespace

void ListOtherPromotionTypes(std::uint8_t promotionByte, TShortSquareList& list) {
  list.m_ucCount = 0;
  const std::uint8_t kind = promotionByte & KIND_MASK;
  bool known = false;
  for (const std::uint8_t k : PROMOTION_KINDS_ASCENDING) known = known || k == kind;
  // Without this return an unknown kind would match nothing and list all four.
  if (!known) return;
  for (const std::uint8_t k : PROMOTION_KINDS_ASCENDING) {
    if (k != kind) list.m_ucSquares[list.m_ucCount++] = k;
  }
}
