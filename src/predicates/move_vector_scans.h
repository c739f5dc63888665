#pragma once
// Plain scans over the root loops' move lists.

#include <cstdint>
#include <vector>

#include "board/chessboard.h"
#include "board/move.h"

// True when the vector holds a move with these squares and promotion kind
// (low 5 bits of byte 2 compared).
bool MoveVectorContains(const std::vector<TMove>& moves, int from, int to, int promotionKind);

// The address of the last move; the vector must not be empty.
TMove* MoveVectorBack(std::vector<TMove>& moves);

// Among the first count moves: those whose byte 2 carries the 0x80 mark and
// whose byte 3 is not 0. The board is not read.
std::uint8_t CountMarkedMoves(const TChessboard* board, int count, const TMove* moves);
