#pragma once
// The reply scorers that the short solvers ask to grade, prune and order
// Black's replies. They live in the heuristics layer above this one.
//
// TODO(Black-reply scorer): until the scorers are built these keep every
// reply in its order (never a verdict), which can make a solver slower but
// never makes it claim a mate.

#include "board/chessboard.h"
#include "board/move.h"

// Board after White's move (Black to move), its reply list and count: the
// number of replies kept, reordered in place, or a negative verdict (-1
// doubtful, -2 no mate, -3 cut).
int FilterAndOrderBlackMovesReducedForcedMate(TChessboard* board, int count, TMove* replies);
int FilterAndOrderBlackMovesReducedPlain(TChessboard* board, int count, TMove* replies);
// The full scorer of the light search.
int FilterAndOrderBlackMoves(TChessboard* board, int count, TMove* replies);

// The next level of the bounded search that follows a tracked Black piece:
// White mates within the budget, or the piece is brought onto the goal
// square. Not built: false.
bool FindMateOrTrackedPieceOnSquareDeeper(TChessboard* board, int budget, int trackedSquare, int goalSquare);
