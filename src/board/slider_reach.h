#pragma once
// How far a slider of one colour reaches from a square along its lines or
// its diagonals.

#include <cstdint>

#include "board/chessboard.h"
#include "board/square_masks.h"
#include "board/square_set_tables.h"

enum class TSliderRays : std::uint8_t { Lines, Diagonals };

// The squares a slider of the colour on the square could move to along the
// rays: the empty ones, and the first man of each ray when he is of the
// other colour. The square itself is not looked at. Read as square sets:
// the scorer asks it of nearly every reply.
template <bool White>
std::uint8_t CountSliderReach(const TChessboard* board, int square, TSliderRays kind) {
  using namespace square_set_tables;
  const int* directions = kind == TSliderRays::Lines ? kLineDirections : kDiagonalDirections;
  const std::uint64_t occupied = OccupiedSquares(board);
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    const int d = directions[i];
    const std::uint64_t onRay = kDirectionRays.rays[d][square] & occupied;
    if (onRay == 0) {
      n += kDirectionRays.lengths[d][square];
      continue;
    }
    const int man = NearestOnRay(d, onRay);
    // The ray from the man on is the tail of the ray from the square.
    n += kDirectionRays.lengths[d][square] - kDirectionRays.lengths[d][man] - 1;
    const TFigureCode code = board->m_ucSquares[man];
    if (White ? !IsWhite(code) : !IsBlack(code)) ++n;
  }
  return static_cast<std::uint8_t>(n);
}
