#pragma once
// A line test of a rook pattern: between two squares of one file or rank
// stand only rooks and queens, at most one of them of the other colour
// than the man on the first square.

#include "board/chessboard.h"

bool AreOnlyHeavyPiecesBetween(const TChessboard* board, int file1, int rank1, int file2, int rank2);
