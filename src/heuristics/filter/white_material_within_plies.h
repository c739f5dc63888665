#pragma once
// A small full-width material search: can White win at least a threshold
// within a few plies, against every Black reply and Black's best capture or
// promotion at the end? Moves are made on the board's child slots; the
// board is unchanged.

#include "board/chessboard.h"
#include "board/move.h"

// White to move with odd plies, Black with even; gain is White's gain so
// far. Without a list: 1 on the first succeeding White move, else 0. With
// a list (room for MAX_MOVES): every succeeding White move of this board
// written to it, and their number returned.
int CanWhiteWinMaterialWithinPlies(TChessboard* board, int plies, int threshold, int gain, TMove* list);
