#pragma once
// The few-men mode of a line (node flag 0x2): set when a capture in the
// last two plies left little material and White has no promotion at hand.
// The flag then holds for the rest of the line; this step never clears it.

#include "board/chessboard.h"

void ClassifyFewMenAfterCapture(TChessboard* board);
