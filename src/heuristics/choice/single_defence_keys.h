#pragma once
// White root moves that leave Black a single defence, after which one Black
// figure alone keeps a move: the keys the sea-snake heuristic may follow
// once the pattern holds after them.

#include "board/chessboard.h"
#include "board/move.h"

// White to move: the moves (the evasions in check, else every man's) after
// which Black has exactly one sound defence and, after it, exactly one
// Black figure keeps a move that avoids mate in one; written to out (room
// for MAX_MOVES), their number returned. A stop of every thread ends the
// list early.
int ListWhiteMovesWithSingleDefence(TChessboard* board, TMove* out);

// White to move: the first such move after whose single defence the
// analysis of White's moves finds the sea-snake pattern. It becomes the
// problem's only move after which the sea snake applies. Nothing is
// proven: the move is only where the heuristic starts.
bool FindKeyMoveWithSingleDefence(TChessboard* board);
