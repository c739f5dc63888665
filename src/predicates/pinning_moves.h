#pragma once
// White moves that would pin a Black man against its king.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Writes from out[0] (room for MAX_MOVES) the White moves that bring a
// slider behind the Black man on (file, rank) on its line with the Black
// king, that move a White man off that line in front of a slider, that
// promote behind it, and castlings that bring a rook onto it. Returns the
// count.
std::uint8_t ListWhitePinningMoves(TChessboard* board, TMove* out, int file, int rank);
