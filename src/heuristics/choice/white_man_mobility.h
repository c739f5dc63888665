#pragma once
// Whether the White man on a square may move at all: one that stands under
// a Black pawn a walled-in Black figure holds in place may not; otherwise
// the king needs a flight, any other man a legal move.

#include "board/chessboard.h"

// The board comes back as it was.
bool CanWhiteManOnSquareMove(TChessboard* board, int file, int rank);
