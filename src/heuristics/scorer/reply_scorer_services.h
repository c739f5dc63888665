#pragma once
// Small services of the Black-reply scorer that the forced-mate choice asks.

#include <cstdint>

#include "board/chessboard.h"

// Squares next to the White king (the king staying on its square) that hold
// no White man and Black does not attack.
// TODO(Black-reply scorer): built from the contract.
std::uint8_t CountWhiteKingFreeNeighbourSquares(const TChessboard* board);
