/*
 * Maps clicks to squares and promotion kinds by integer division, counting ranks upward from y =
 * 430.
 */
#include "gui/board_geometry.h"

#include <algorithm>

#include "board/figure_codes.h"

int BoardSquareAtPixel(int x, int y, bool flipped) {
  if (!IsBoardPixel(x, y)) return -1;
  // The edge x = 400 divides to 8, so it is capped to 7.
  int file = std::min(x / BOARD_CELL, 7);
  int rank = std::min((430 - y) / BOARD_CELL, 7);
  if (flipped) {
    file = 7 - file;
    rank = 7 - rank;
  }
  return SquareAt(file, rank);
}

std::uint8_t PromotionKindAtPixel(int x, int y) {
  // Each cell is two 25-pixel halves; y = 31 gives 15, odd, so upper.
  const bool upper = (((430 - y) / 25) & 1) != 0;
  const bool right = ((x / 25) & 1) != 0;
  if (upper) return right ? KIND_ROOK : KIND_QUEEN;
  return right ? KIND_KNIGHT : KIND_BISHOP;
}
