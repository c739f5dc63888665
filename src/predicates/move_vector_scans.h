#pragma once
// A plain scan over the root loops' move lists.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Among the first count moves: those whose byte 2 carries the 0x80 mark and
// whose byte 3 is not 0. The board is not read.
std::uint8_t CountMarkedMoves(const TChessboard* board, int count, const TMove* moves);
