#pragma once
// FilterAndOrderBlackMoves: the Black-reply scorer. At a node with Black to
// move it makes every reply on a child board, grades it by a fixed sequence
// of chess rules into a signed score in byte 3 of the move (127 for a reply
// refused by make-move), sorts the list ascending so that the likely
// refutation comes first, and returns how many replies to search, or
// decides the node outright.
//
// One body, compiled per switch: the mode (the SH word is replaced by
// SH_FINDFORCEDMATE alone while the call runs, another per-reply check, no
// post-sort stage), the log (the moves log gets the deciding reply), and
// the nodes (the instances of the defence-analysis nodes: the same
// scoring, deciding nothing in search mode 2).
//
// With the node's SH word 0 the scorer only orders: it keeps every reply
// and decides nothing. The node, its SH word and its heuristics key are as
// before on return; the child slots below the node are overwritten.

#include "board/chessboard.h"
#include "board/move.h"
#include "heuristics/scorer/scorer_result.h"
#include "heuristics/scorer/scorer_switches.h"

template <TScorerMode Mode, TScorerLog Log, TScorerNodes Nodes>
TScorerResult FilterAndOrderBlackMoves(TChessboard& node, int count, TMove* moves);

// The instances the search calls.
extern template TScorerResult FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Silent, TScorerNodes::Search>(
    TChessboard&, int, TMove*);
extern template TScorerResult FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Logged, TScorerNodes::Search>(
    TChessboard&, int, TMove*);
extern template TScorerResult
FilterAndOrderBlackMoves<TScorerMode::ForcedMate, TScorerLog::Silent, TScorerNodes::Search>(TChessboard&, int, TMove*);
extern template TScorerResult
FilterAndOrderBlackMoves<TScorerMode::ForcedMate, TScorerLog::Logged, TScorerNodes::Search>(TChessboard&, int, TMove*);
extern template TScorerResult FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Silent,
                                                       TScorerNodes::DefenceAnalysis>(TChessboard&, int, TMove*);
extern template TScorerResult FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Logged,
                                                       TScorerNodes::DefenceAnalysis>(TChessboard&, int, TMove*);
