#pragma once
// The Black pawns in front of a White pawn: on its file and the files
// beside it, up to the seventh rank.

#include "board/chessboard.h"

// Black pawns (0x82) on the file at ranks rank+1 to 6, and on each file
// beside it at ranks rank+2 to 6.
int CountBlackPawnsAheadOfWhitePawn(const TChessboard* board, int file, int rank);

// A Black pawn (0x82) on the file or a file beside it at some rank from
// rank+1 to 6; false for a pawn on the seventh rank or beyond.
bool HasBlackPawnAheadOnAdjacentFiles(const TChessboard* board, int file, int rank);
