#pragma once
// Can a Black rook-, bishop- or knight-like man take one step without
// uncovering its king? Only the pin to the own king is judged: a step that
// leaves the Black king in check from elsewhere still counts.

#include "board/chessboard.h"

// A one-square step along the man's rank or file onto a square without a
// Black man, free of pins.
bool CanBlackRookMove(const TChessboard* board, int file, int rank);

// A one-square diagonal step onto a square without a Black man, free of pins.
bool CanBlackBishopMove(const TChessboard* board, int file, int rank);

// A knight jump onto a square without a Black man, free of pins.
bool CanBlackKnightMove(const TChessboard* board, int file, int rank);
