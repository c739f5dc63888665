#pragma once
// ApplySpecialHeuristicsToWhiteMoves: the White candidate filter, the one
// routine through which a White-to-move node decides which of its candidates
// it searches and in which order (the heuristics' entry calls it,
// heuristics/heuristics_entry_table.h). It may order the list from the
// online tablebase, or it scores every candidate (byte 3) on one of two
// paths, the evaluation path (a one-move look-ahead) or the heuristic path
// (chess rules), marks some candidates, sorts the list and returns how many
// leading moves the node searches. The list stays a permutation of the
// candidates. Calls nest (the look-ahead searches reach the filter again);
// the context's nesting counter counts them.
//
// Its phases: the promoted queen of SH_SAVEQUEEN/ROOK and the register and
// tablebase probes (entry_probes.h), the few-men mode
// (few_men_classification.h), the node facts (node_facts.h), the endgame
// classes (endgame_classes.h), the path decision (path_decision.h), then
// evaluation_path.h or heuristic_path.h.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Board: White to move; count: 0 to 255 candidates, rewritten in place. The
// number of leading candidates to search. *mateMoveCount stays 0: no answer
// of the filter proves a mate (a tablebase answer only orders the list);
// *markedCount: the candidates the evaluation path marked;
// *dontLetUnblockSwitched (may be null): set to 1 when SH_DONTLETFIGUREUNBLOCK
// was switched on at this node.
int ApplySpecialHeuristicsToWhiteMoves(TChessboard* board, int count, TMove* moves, int* mateMoveCount,
                                       std::uint8_t* markedCount, std::uint8_t heuristicPathHint,
                                       std::uint8_t* dontLetUnblockSwitched);

// The SH_SKIPWORSTWHITEMOVES cut: of 25 or more kept candidates the first
// max(25, 4 x kept / 5).
int SkipWorstWhiteMoves(const TChessboard* board, int kept);
