#pragma once
// White men that a pin leaves without a move.

#include "board/chessboard.h"

// True when the White man on the square stands on an open line from the
// White king, the first man beyond it is a Black slider of the line's kind,
// and the man cannot move along that line: a knight so pinned is always
// frozen; a queen, a rook on a file or rank, a bishop on a diagonal, a pawn
// on a file, and a pawn on a diagonal that can take its pinner, are not.
bool IsWhiteFigureFrozenByPin(const TChessboard* board, int file, int rank);
