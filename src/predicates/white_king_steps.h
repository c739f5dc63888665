#pragma once
// Stepping the White king in place out of a square's way. Both change the
// board: the White king's square and fields and m_cBlackKingChecker.

#include "board/chessboard.h"

// True when the White king is, or has been put, at king distance 2 or more
// from the square; a step after which Black cannot give check is preferred.
// False (nothing changed) when no safe step qualifies.
bool StepWhiteKingAwayFromSquare(TChessboard* board, int file, int rank);

// The same for merely leaving the square.
bool StepWhiteKingOffSquare(TChessboard* board, int file, int rank);
