#pragma once
// What the window asks of the engine about the shown position outside a
// solve: the sea-snake moves the heuristics dialog proposes, whether a
// sweeping rook holds for the kept figures it edits, and the developer's
// check whether the active heuristics find the position doubtful.

#include "board/chessboard.h"
#include "board/move.h"

// board: White to move; moves: count of White's moves on it. True when a
// move was recorded: it joins the problem's moves after which the sea snake
// applies, and the pattern's record goes to the search context. The
// board's SH_ word and key are as before on return.
bool ProposeSeaSnakeMoves(TChessboard* board, int count, TMove* moves);

// White to move, with SH_DONTLETFIGUREUNBLOCK: a sweeping White rook holds
// for the kept figures, or can be forced within five plies. The board is
// left as it was.
bool SweepingRookHoldsOrCanBeForced(TChessboard* board);

// The board with its search context: after a Black reply (White to move),
// true when the active heuristics find White's mate doubtful (or lost, or
// undecided); after a White move, true when the move counts doubtful before
// its search. The checks run on a copy: the board is left as it was.
bool IsShownPositionDoubtful(const TChessboard* board);
