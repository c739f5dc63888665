#pragma once
// Squares White cannot use because of the Black pawns. The trapped-figure
// predicates are built on these two tests.

#include "board/chessboard.h"

// True when a Black pawn (0x82; the capture-only 0xA2 does not count) on
// (file - 1, rank + 1) or (file + 1, rank + 1) may capture on the square:
// Black has a pawn, the rank is below 6, and that pawn is not held by a pin
// to its king off the capture's diagonal.
bool IsSquareGuardedByBlackPawn(const TChessboard* board, int file, int rank);

// True when the square holds a blocked White pawn (0x42 with a Black man in
// front and no Black man diagonally in front), or when it holds no Black man
// of code above 0x82 and is guarded by a Black pawn. Reads the board only.
bool IsSquareFrozenForWhite(const TChessboard* board, int file, int rank);

// True when the square holds a White pawn (0x42) whose square in front holds
// a Black man while neither square diagonally in front of it does.
bool IsBlockedWhitePawn(const TChessboard* board, int file, int rank);
