#pragma once
// Two-step mobility of a White rook or queen: from a square where the piece
// would stand, how many directions lead on, the way back left out. Squares
// lifted for a test are back on return.

#include <cstdint>

#include "board/chessboard.h"

// The excluded direction packed in 16 bits: low byte the file step, high
// byte the rank step, each -1, 0 or +1 as a signed byte.
constexpr std::uint16_t PackDirection(int fileStep, int rankStep) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(fileStep) | (static_cast<std::uint8_t>(rankStep) << 8));
}

// Orthogonal directions from the square, the excluded one skipped, that a
// rook would find open.
std::uint8_t CountRookLinesFromSquare(TChessboard* board, int square, std::uint16_t excluded);

// All eight directions, the excluded one and its opposite skipped, that a
// queen would find open.
std::uint8_t CountQueenLinesFromSquare(TChessboard* board, int square, std::uint16_t excluded);
