#pragma once
// Can Black answer a White check by taking the man that moved.

#include "board/chessboard.h"
#include "board/move.h"

// The child of a White move that checks the Black king: Black can answer by
// taking the moved man. A direct check by any capture Black has there
// (CanBlackCaptureOnSquare); a discovered or double check only by the king
// taking a man beside it onto a square White does not see past the king.
bool IsCheckAnswerableByCapture(TChessboard* child, TMove move);
