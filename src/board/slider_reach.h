#pragma once
// How far a slider of one colour reaches from a square along its lines or
// its diagonals.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "board/chessboard.h"
#include "board/square_masks.h"
#include "board/square_set_tables.h"

enum class TSliderRays : std::uint8_t { Lines, Diagonals };

namespace slider_reach {

// One ray's share of the count below.
template <bool White, int D>
[[gnu::always_inline]] inline int ReachAlong(const TChessboard* board, int square, std::uint64_t occupied) {
  using namespace square_set_tables;
  const std::uint64_t onRay = kDirectionRays.rays[D][square] & occupied;
  if (onRay == 0) return kDirectionRays.lengths[D][square];
  const int man = NearestOnRay(D, onRay);
  // The ray from the man on is the tail of the ray from the square.
  const int between = kDirectionRays.lengths[D][square] - kDirectionRays.lengths[D][man] - 1;
  const TFigureCode code = board->m_ucSquares[man];
  return between + ((White ? !IsWhite(code) : !IsBlack(code)) ? 1 : 0);
}

}  // namespace slider_reach

// The squares a slider of the colour on the square could move to along the
// rays: the empty ones, and the first man of each ray when he is of the
// other colour. The square itself is not looked at. Read as square sets,
// each ray fixed at compile time: the scorer asks it of nearly every reply.
template <bool White, TSliderRays Kind>
std::uint8_t CountSliderReach(const TChessboard* board, int square) {
  using namespace square_set_tables;
  constexpr const int(&directions)[4] = Kind == TSliderRays::Lines ? kLineDirections : kDiagonalDirections;
  const std::uint64_t occupied = OccupiedSquares(board);
  const int n = [&]<std::size_t... I>(std::index_sequence<I...>) {
    return (slider_reach::ReachAlong<White, directions[I]>(board, square, occupied) + ...);
  }
  (std::make_index_sequence<4>{});
  return static_cast<std::uint8_t>(n);
}
