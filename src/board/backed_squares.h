#pragma once
// Whether a square is backed by a Black figure, directly or through a chain
// of Black pawns.

#include "board/chessboard.h"

// A Black man other than a pawn guards the square, or a Black pawn does whose
// own square is so backed (followed up the board).
bool IsSquareBackedByBlackFigure(const TChessboard* board, int file, int rank);
