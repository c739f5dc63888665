#pragma once
// White moves worth trying as quiet threats.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// White to move: the moves (generation order, room for MAX_MOVES) after
// which White threatens mate, or which keep Black nearly stalemated while
// White is ahead in material. Moves are made on the board's child slot.
std::uint8_t ListThreatMoves(TChessboard* board, TMove* out);
