/*
 * Tallies each side's men in one pass, then tests the two sides separately, weighing surplus
 * figures against the pawns gone.
 */
#include "board/men_count_reachability.h"

#include "board/figure_codes.h"

namespace {

struct TSideCount {
  int men = 0, pawns = 0, queens = 0, rooks = 0, bishops = 0, knights = 0;
};

// A shortfall gives 0, so a missing rook cannot offset a second queen.
int Excess(int count, int initial) { return count > initial ? count - initial : 0; }

bool IsSideReachable(const TSideCount& side) {
  if (side.pawns > 8 || side.men > 16) return false;
  const int promoted =
      Excess(side.queens, 1) + Excess(side.rooks, 2) + Excess(side.bishops, 2) + Excess(side.knights, 2);
  // Two queens and three rooks make 2 promotions, which 6 pawns allow and 7 do not.
  return promoted <= 8 - side.pawns;
}

}  // namespace

bool IsMenCountReachable(const std::uint8_t (&squares)[64]) {
  TSideCount sides[2];
  for (const std::uint8_t code : squares) {
    if (code == EMPTY) continue;
    TSideCount& side = sides[(code & BLACK) ? 1 : 0];
    ++side.men;
    switch (KindOf(code)) {
      case KIND_PAWN:
        ++side.pawns;
        break;
      case KIND_QUEEN:
        ++side.queens;
        break;
      case KIND_ROOK:
        ++side.rooks;
        break;
      case KIND_BISHOP:
        ++side.bishops;
        break;
      case KIND_KNIGHT:
        ++side.knights;
        break;
      // A king counts in men alone.
      default:
        break;
    }
  }
  return IsSideReachable(sides[0]) && IsSideReachable(sides[1]);
}
