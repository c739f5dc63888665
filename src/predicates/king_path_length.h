#pragma once
// Length of a White king walk between two squares over open squares.

#include <cstdint>

#include "board/chessboard.h"

inline constexpr std::uint8_t NO_KING_PATH = 255;

// Squares whose entry in openSquares is 0 or less are closed; every other
// square is closed when Black attacks it (the White king lifted). The number
// of king steps to the target of the route SearchWhiteKingRoute finds (the
// king walks to a square next to the target, then onto it), 255 when none.
// Not necessarily the shortest walk.
std::uint8_t GetKingPathLength(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank,
                               const std::int8_t* openSquares);
