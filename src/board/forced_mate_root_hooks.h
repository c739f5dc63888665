#pragma once
// TForcedMateRootHooks: the forced-mate root, for the root drivers of the
// search layer, which lies below the forced-mate search. The forced-mate
// layer installs it; a root move asked for under SH_FINDFORCEDMATE without
// it is an error naming the table (search_hooks.h), never a silent "not
// proven".

#include <cstdint>

#include "board/move.h"

struct TChessboard;

struct TForcedMateRootHooks {
  // The forced-mate root on the root move (board: the root, White to
  // move, the pass's SH_ word and the context's forced-mate settings set):
  // 1 when it proves that the move mates within the board's plies against
  // every Black reply, else 0 (not proven: the search is restricted). The
  // second writes the moves log.
  std::uint8_t (*RunFindForcedMateRoot)(TChessboard* board, TMove rootMove);
  std::uint8_t (*RunFindForcedMateRootLogged)(TChessboard* board, TMove rootMove);
  // Before the forced-mate root of one root move: the edge heuristic that
  // a lone White queen and bishop cannot keep gives way. True when the SH_
  // word changed (the key recomputed); uninstalled it changes nothing.
  bool (*RelaxEdgeForQueenAndBishop)(TChessboard* board);
};
