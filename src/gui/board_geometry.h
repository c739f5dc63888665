#pragma once
// Where the squares of the drawn board lie in client pixels, in either
// orientation. Pure functions of their arguments, kept apart from painting
// and mouse handling so that they can be checked without a screen.
//
// The board is 8 x 50 pixel cells whose top-left corner is (0, 30). Unflipped,
// a1 is the bottom-left cell (0, 380) and h8 the top-right cell (350, 30);
// flipped (drawn from Black's side), both file and rank are mirrored.

#include <cstdint>

inline constexpr int BOARD_CELL = 50;
inline constexpr int BOARD_LEFT = 0;
inline constexpr int BOARD_TOP = 30;
inline constexpr int BOARD_SIZE = 8 * BOARD_CELL;

struct TPixelPoint {
  int x = 0;
  int y = 0;
};

// Top-left corner of the cell of the square (file, rank), each 0..7.
constexpr TPixelPoint BoardCellOrigin(int file, int rank, bool flipped) {
  const int f = flipped ? 7 - file : file;
  const int r = flipped ? 7 - rank : rank;
  return TPixelPoint{BOARD_LEFT + BOARD_CELL * f, BOARD_TOP + 7 * BOARD_CELL - BOARD_CELL * r};
}

// The clickable board: y from 31 to 430 and x from 0 to 400.
constexpr bool IsBoardPixel(int x, int y) { return y >= 31 && y <= 430 && x >= 0 && x <= 400; }

// The square under a click at (x, y), or -1 outside the board. The clickable
// board is y from 31 to 430 and x up to 400 (the lines under and right of the
// last cells count for them): file = min(x / 50, 7), rank = min((430 - y) /
// 50, 7), mirrored when flipped.
int BoardSquareAtPixel(int x, int y, bool flipped);

// The promotion kind chosen by the quarter of the target cell that a click
// hits: queen upper left, rook upper right, bishop lower left, knight lower
// right. "Upper" is (430 - y) / 25 odd, "right" is x / 25 odd, the same in
// either orientation.
std::uint8_t PromotionKindAtPixel(int x, int y);
