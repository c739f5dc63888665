#pragma once
// Does a bishop take part in the play near the Black king? Geometric tests
// that read the board only.

#include "board/chessboard.h"

// The bishop (White 0x44, or Black) on the square: true when one diagonal
// step lands next to the Black king, or on a central square (c3-f6) without
// a man of its colour by a step its pin rule allows.
bool CanBishopApproachBlackKing(const TChessboard* board, int square);

// True when the bishop on the square stands in, or next to, the box of 7 x 7
// squares around the target, or can come near it along a free diagonal.
bool CanBishopReachKingArea(const TChessboard* board, int square, int target);
