#pragma once
// White queen and rook moves that cut the Black king off from a file.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// 0 when the file is within one file of the Black king or White has no queen
// or rook; otherwise the legal moves of every White queen and rook onto a
// file strictly between that file and the Black king's, where Black cannot
// take the mover (the mover lifted for that test). out needs room for
// MAX_MOVES entries.
std::uint8_t ListWhiteCutOffMoves(TChessboard* board, int file, TMove* out);
