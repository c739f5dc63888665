#pragma once
// The White men the man on a square bears on.

#include <cstdint>

#include "board/chessboard.h"

// The squares of the White men that the man on the square attacks (a Black
// man) or defends (a White man): a pawn its two forward diagonals for its
// colour, a knight its jumps, a bishop, rook or queen the first man of each
// of its rays; for a king or an empty square the White men next to it. An
// entry carries +64 when the covering man is pinned to its king off the
// line to the covered man. out needs room for 8 entries; returns the count.
std::uint8_t ListWhiteMenCoveredFromSquare(const TChessboard* board, int square, std::uint8_t* out);
