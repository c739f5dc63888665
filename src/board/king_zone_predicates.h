#pragma once
// Counts over fixed boxes around the kings, asked when special heuristics
// are chosen or relaxed. Boxes are clipped to the board.

#include "board/chessboard.h"

// Black pawns 0x82 on the files and ranks within two of the Black king.
int CountBlackPawnsNearBlackKing(const TChessboard* board);
