#pragma once
// Flight counts as the forced-mate choice's caller
// computes them, for the choice's tests.

#include <cstdint>

#include "board/chessboard.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/relaxation/relaxation_services.h"

namespace heuristicstest {

inline std::uint8_t Flights(TChessboard* b) { return CountBlackKingFlightsKingLifted(b); }

}  // namespace heuristicstest
