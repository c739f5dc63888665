#pragma once
// White men that a pin leaves without a move.

#include "board/chessboard.h"

// True when the White man on the square stands on an open file, rank or
// diagonal from the White king and the first man beyond it is a Black
// slider of the line's kind, unless the man is a slider of that kind too (a
// rook or queen on a file or rank, a bishop or queen on a diagonal). Pawns
// count as frozen on every line; callers that let a pawn push along its
// king's file or take its pinner make that exception themselves.
bool IsWhiteFigureFrozenByPin(const TChessboard* board, int file, int rank);
