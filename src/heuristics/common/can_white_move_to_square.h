#pragma once
// CanWhiteMoveToSquare: White can bring a guard onto a square with one move,
// its king taking part: the defender test of the Black-reply scorers
// (CanWhiteAddDefenderWithoutKing), a king step next to the square, a
// castling that brings the rook onto the square's line, or a king move
// that uncovers a White line piece onto it.

#include "board/chessboard.h"

bool CanWhiteMoveToSquare(TChessboard* board, int file, int rank);
