#pragma once
// The Black-reply scorers and their searches, as the heuristics' entry
// calls them (heuristics/heuristics_entry_table.h): the full scorer
// FilterAndOrderBlackMoves, with its forced-mate and defence-analysis modes
// and its moves-log instances; the reduced scorer
// FilterAndOrderBlackMovesReduced, with its forced-mate mode; the next level
// of the bounded search that follows a tracked Black piece; and the
// promotion test of the short searches' budget.
//
// TODO(Black-reply scorer): the scorers, the tracked-piece search and the
// passed-move test. Until they are built each scorer keeps every reply in
// its order (it decides nothing), the search finds no mate and the test
// grants no bonus: slower, never a mate that is not there. Built from the
// short contracts their callers rely on, to be replaced by the scorer's own
// versions: GenerateWhitePawnMoves (predicates/sixth_rank_pawn_moves.h),
// CountWhiteKingFreeNeighbourSquares (scorer/reply_scorer_services.h) and
// the White attackers of a square in problem/mate_rating.cpp. The scorer's
// state that others read (a reduced scorer running, its outermost board)
// answers "none running" in search/register_key_move.cpp, and the node's
// load rule of board/global_register_registry.cpp waits for its nested
// analyses.

#include "board/chessboard.h"
#include "board/move.h"

// Board: Black to move, its replies and their count. The number of replies
// kept, reordered in place, or -1 doubtful, -2 no mate, -3 cut by a
// repetition.
template <bool ForcedMateMode, bool LogMoves, bool DefenceAnalysis>
int FilterAndOrderBlackMoves(TChessboard* board, int count, TMove* replies);
template <bool ForcedMateMode, bool LogMoves>
int FilterAndOrderBlackMovesReduced(TChessboard* board, int count, TMove* replies);

// White to move: White mates within the budget, or Black's tracked piece is
// brought onto the goal square.
bool FindMateOrTrackedPieceOnSquareDeeper(TChessboard* board, int budget, int trackedSquare, int goalSquare);

// After a White move (child) and the earlier board with Black to move: White
// would mate within three moves after a Black pass there.
bool WhiteMatesIfBlackHadPassed(TChessboard* child, TChessboard* beforePromotion);
