#pragma once
// How many flight squares the Black king really has after a Black reply,
// given the White force that could take them away on the next move: the
// plain count, lowered to 3 in four-flight cases one White move settles,
// recounted without the Black guards White wins, and 0 when White can deal
// with every single flight. The board comes back unchanged.

#include <cstdint>

#include "board/chessboard.h"

namespace reply_checks {

// Modes: 0 the recount only; 1 the per-flight reduction as well; -1 (255)
// the reduction where one of White's resources against the king is there.
inline constexpr std::uint8_t FLIGHTS_RECOUNT_ONLY = 0;
inline constexpr std::uint8_t FLIGHTS_REDUCE = 1;
inline constexpr std::uint8_t FLIGHTS_REDUCE_WITH_RESOURCES = 255;

std::uint8_t CountEffectiveBlackKingFlights(TChessboard* board, std::uint8_t limit, std::uint8_t mode);

// With three or more White queens: two flights on the edge count as one,
// and the resource tests always decide whether to reduce.
std::uint8_t CountEffectiveBlackKingFlightsManyQueens(TChessboard* board, std::uint8_t limit);

}  // namespace reply_checks
