#pragma once
// Route counts of the heuristic path: how far the White king has to walk to
// the Black king, and how many moves the Black bishop needs to reach its
// king's zone. Both leave the board as they found it.

#include <cstdint>

#include "board/chessboard.h"

// The White king's route to the Black king, counted by a flood from the
// Black king over squares without White men (the White king taken off):
// the king steps beyond the second ring; 255 when the king stands next to
// the Black king already or no route exists.
std::uint8_t WhiteKingRouteLengthToBlackKing(TChessboard* board);

// With the man on squareToEmpty (255 none) lifted: the fewest bishop moves from a free
// square of the target's colour next to the Black king to the target, over
// squares where White cannot take a Black bishop; 255 none.
std::uint8_t MinBishopStepsFromBlackKingZone(TChessboard* board, int target, int squareToEmpty);

// Bytes where 255 means none: 0 when both are none, 6 when only a is, -6
// when only b is, else a - b.
std::int8_t DifferenceOfOptionalCounts(std::uint8_t a, std::uint8_t b);
