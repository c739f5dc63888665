#pragma once
// Predicates of the relaxed SH_KEEPKINGWITHINEXTEDGE block: the next Black
// figure on the board, a White queen winning a lone Black figure, and the
// squares of the second ring round the Black king it can still reach.

#include <cstdint>

#include "board/chessboard.h"

namespace reply_checks {

// The first square after `start` (255: from a1) holding a Black man other
// than the king or a pawn (the capture-only pawn counts); 255 when none.
std::uint8_t FindNextBlackFigure(const std::uint8_t* squares, std::uint8_t start);

// White's only queen wins the Black man on the square, by a checking fork
// or by taking it.
bool CanWhiteQueenWinFigure(TChessboard* board, int file, int rank);

// Squares two steps from the Black king that it reaches over a flight
// square, free of Black men and of White attacks.
int CountReachableSecondRingSquares(TChessboard* board);

}  // namespace reply_checks
