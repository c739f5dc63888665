#pragma once
// Services of the heuristic choice that the sweeping-rook pattern asks.
// TODO(special-heuristic choice): no fuller rules than their short contracts
// exist, and none is built from those yet: each answers so that the pattern is found less often, never
// more: every free Black figure counts as active, and the deeper forcing
// search finds no candidate and no single defence.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

namespace reply_checks {

// The Black queens, rooks, bishops and knights not in the kept-blocked list.
std::uint8_t CountActiveBlackFigures(const TChessboard* board);
std::uint8_t GenerateSweepingRookCandidates(TChessboard* board, TMove* out);
bool FindSingleBlackDefenceWithinFivePlies(TChessboard* board, TMove* out);

}  // namespace reply_checks
