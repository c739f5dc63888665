#pragma once
// Material sums and flight counts as the forced-mate choice's caller
// computes them, for the choice's tests.

#include <cstdint>

#include "board/chessboard.h"
#include "heuristics/king_zone_counts.h"

namespace heuristicstest {

inline std::int16_t WhiteMaterial(const TChessboard* b) {
  const std::uint8_t* n = b->m_ucFigureCounts;
  return static_cast<std::int16_t>(9 * n[FC_WHITE_QUEENS] + 5 * n[FC_WHITE_ROOKS] +
                                   3 * (n[FC_WHITE_BISHOPS] + n[FC_WHITE_KNIGHTS]) + n[FC_WHITE_PAWNS]);
}

inline std::int16_t BlackMaterial(const TChessboard* b) {
  const std::uint8_t* n = b->m_ucFigureCounts;
  return static_cast<std::int16_t>(9 * n[FC_BLACK_QUEENS] + 5 * n[FC_BLACK_ROOKS] +
                                   3 * (n[FC_BLACK_BISHOPS] + n[FC_BLACK_KNIGHTS]) + n[FC_BLACK_PAWNS]);
}

inline std::uint8_t Flights(TChessboard* b) { return CountBlackKingFlightsKingLifted(b); }

}  // namespace heuristicstest
