#pragma once
// A small full-width mate search that tries White's pawn pushes before its
// other moves and asks for a mate in one at every White node.

#include "board/chessboard.h"

// White to move: true only when White mates within the plies (and within
// the board's plies left), every Black reply searched. The board is
// unchanged; its child slots are overwritten.
bool FindMateByPawnAdvances(TChessboard* board, int plies);
