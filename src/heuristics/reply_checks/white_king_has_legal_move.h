#pragma once
// TODO(Black-reply scorer): its services answer whether the White king has
// a step; until they meet these checks the answer is yes, which lets the
// kept-figure check pass where it asks.

#include "board/chessboard.h"

// The White king has a step onto a square Black does not cover (with Black
// to move, after a Black pass).
bool WhiteKingHasLegalMove(TChessboard* board);
