#pragma once
// The scorer forms and searches that the heuristics' entry holds beside the
// full Black-reply scorer (reply_scorer.h): the reduced scorer
// FilterAndOrderBlackMovesReduced, with its forced-mate mode; the next level
// of the bounded search that follows a tracked Black piece; and the
// promotion test of the short searches' budget.
//
// TODO(reduced scorers): the reduced scorer, the tracked-piece search and
// the passed-move test. Until they are built the reduced scorer keeps every
// reply in its order (it decides nothing), the search finds no mate and the
// test grants no bonus: slower, never a mate that is not there. The scorer's
// state that others read (a reduced scorer running, its outermost board)
// answers "none running" in predicates/register_reply_proofs.cpp, and the
// node's load rule of board/global_register_registry.cpp waits for its
// nested analyses.

#include "board/chessboard.h"
#include "board/move.h"

// Board: Black to move, its replies and their count. The number of replies
// kept, reordered in place, or -1 doubtful, -2 no mate, -3 cut by a
// repetition.
template <bool ForcedMateMode, bool LogMoves>
int FilterAndOrderBlackMovesReduced(TChessboard* board, int count, TMove* replies);

// White to move: White mates within the budget, or Black's tracked piece is
// brought onto the goal square.
bool FindMateOrTrackedPieceOnSquareDeeper(TChessboard* board, int budget, int trackedSquare, int goalSquare);
