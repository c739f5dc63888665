#pragma once
// The scorer forms and searches that the heuristics' entry holds beside the
// full Black-reply scorer (reply_scorer.h): the reduced scorer
// FilterAndOrderBlackMovesReduced, with its forced-mate mode, and the next
// level of the bounded search that follows a tracked Black piece.

#include "board/chessboard.h"
#include "board/move.h"

// Board: Black to move, its replies and their count. The number of replies
// kept, reordered in place, or -1 doubtful, -2 no mate, -3 cut by a
// repetition.
template <bool ForcedMateMode, bool LogMoves>
int FilterAndOrderBlackMovesReduced(TChessboard* board, int count, TMove* replies);

// While a reduced scorer runs on the board's thread: the plies left at the
// board of the outermost running scorer; 0 when none runs.
std::uint16_t ReducedScorerOuterPlies(const TChessboard* board);

// White to move: White mates within the budget, every line in which Black's
// tracked man steps back onto the goal square counting as won
// (FindMateWithPieceReturnRecursive of the light searches).
bool FindMateOrTrackedPieceOnSquareDeeper(TChessboard* board, int budget, int trackedSquare, int goalSquare);
