#pragma once
// Services of the heuristic choice that the sweeping-rook pattern asks.
// TODO(special-heuristic choice): no fuller rule than its short contract
// exists; until one does it answers so that the pattern is found less
// often, never more: every free Black figure counts as active.

#include <cstdint>

#include "board/chessboard.h"

namespace reply_checks {

// The Black queens, rooks, bishops and knights not in the kept-blocked list.
std::uint8_t CountActiveBlackFigures(const TChessboard* board);

}  // namespace reply_checks
