/*
 * Tallies each side's men in one pass over the board and turns a tally that breaks a limit into a
 * message. White is judged first, so Black's message appears only when White's tally passes.
 */
#include "board/reachable_material.h"

#include <algorithm>

#include "board/board_geometry.h"
#include "board/figure_codes.h"

namespace {

struct TSideCount {
  int men = 0, pawns = 0, queens = 0, rooks = 0, knights = 0, lightBishops = 0, darkBishops = 0;
};

// A shortfall counts as zero, so that a missing rook cannot offset an extra queen.
int Excess(int count, int initial) { return std::max(count - initial, 0); }

std::string Reason(const TSideCount& side, const char* name) {
  if (side.pawns > 8) return std::string(name) + " has more than 8 pawns: no game can reach this position.";
  if (side.men > 16) return std::string(name) + " has more than 16 men: no game can reach this position.";
  // Each man above the initial set has used up a pawn. With 6 pawns, 3 queens and 3 rooks the sum
  // is 2 + 1 = 3, more than the 2 missing pawns, so the position is refused.
  const int promoted = Excess(side.queens, 1) + Excess(side.rooks, 2) + Excess(side.knights, 2) +
                       Excess(side.lightBishops, 1) + Excess(side.darkBishops, 1);
  if (promoted > 8 - side.pawns)
    return std::string(name) + " has more promoted men than missing pawns: no game can reach this position.";
  return {};
}

}  // namespace

std::string UnreachableMaterialReason(const std::uint8_t (&squares)[64]) {
  TSideCount white, black;
  for (const int square : board_geometry::kAllSquares) {
    const TFigureCode code = squares[square];
    if (code == EMPTY) continue;
    TSideCount& side = IsWhite(code) ? white : black;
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
      case KIND_KNIGHT:
        ++side.knights;
        break;
      case KIND_BISHOP:
        // a1 is dark: file + rank even.
        ++(((square % 8 + square / 8) % 2 == 0) ? side.darkBishops : side.lightBishops);
        break;
      // A king counts among the 16 men only.
      default:
        break;
    }
  }
  std::string reason = Reason(white, "White");
  return reason.empty() ? Reason(black, "Black") : reason;
}
