#pragma once
// How the probes put the short-mate questions to the solvers, which take
// boards with two or three plies (or a copy set to three).

#include "board/chessboard.h"

// White to move on after, reached from before by one Black move (or pass):
// one ply left, mate in one; two or three, mate in two; more, mate in two on
// a copy in after's child slot with three plies and before as its parent.
bool IsWhiteMateWithinTwoAfter(TChessboard* before, TChessboard* after);
