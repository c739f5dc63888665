#pragma once
// The White candidate filter, as the heuristics' entry calls it
// (heuristics/heuristics_entry_table.h), and the pawn-run predicate it
// gives the position predicates (board/candidate_filter_hooks.h).
//
// TODO(White candidate filter): ApplySpecialHeuristicsToWhiteMoves with its
// phases and paths, the one-move evaluation EvaluateWhiteMove (which also
// writes the probe bound m_usEvaluationProbeDepth of the heuristics' line
// state) and IsWhitePawnRunUnstoppable. Until they are built the filter
// keeps every candidate in its order and proves nothing, and no pawn run
// is claimed. The position predicates that the filter's own versions
// replace were built from the short contracts their callers rely on
// (predicates/filter_geometry_services.h, predicates/candidate_filter_services.h,
// predicates/square_reach_services.h, predicates/heuristic_pattern_services.h).
// Waiting for the filter besides: its parts of the root's candidate step
// (search/root_move_preparation.cpp) and of the light search's
// (search/light_mate_search.cpp), the tablebase step
// (tablebase/search_answers.h), the value type of the evaluation cache
// (problem/chess_problem.h) and FindBlackPawnPastStuckWhiteMen of the
// quicker-mate probe (search/quicker_mate_further_tests.cpp).

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Board: White to move; count: 0 to 255 candidates, rewritten in place. The
// number of leading candidates to search. *mateMoveCount: the mating moves
// when the node is decided a mate (else 0); *markedCount: the candidates the
// evaluation path marked; *dontLetUnblockSwitched (may be null): set to 1
// when SH_DONTLETFIGUREUNBLOCK was switched on at this node.
int ApplySpecialHeuristicsToWhiteMoves(TChessboard* board, int count, TMove* moves, int* mateMoveCount,
                                       std::uint8_t* markedCount, std::uint8_t heuristicPathHint,
                                       std::uint8_t* dontLetUnblockSwitched);

// The White pawn on (file, rank) runs to promotion and Black cannot stop it.
bool IsWhitePawnRunUnstoppable(const TChessboard* board, int file, int rank);
