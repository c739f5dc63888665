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
  // The nested searches of the per-reply checks (board: White to move): a
  // mate by checks within `moves` White moves (the level-0 node without a
  // quicker-mate probe, retried at level 3 where the position repeats), and
  // a forced mate at level 3 within `moves` White moves. 1 when a mate is
  // proven, else 0. Without the table they prove nothing (0): the checks
  // then judge the reply without them.
  std::uint8_t (*FindMateByChecksNested)(TChessboard* board, std::uint16_t moves);
  std::uint8_t (*FindForcedMateNested)(TChessboard* board, std::uint16_t moves);
  // The one-move evaluation's search of a Black reply to the evaluated move
  // (board: White to move): a forced mate at level 2 within `moves` White
  // moves, retried at level 3 where the position repeats, searched on the
  // calling thread; positions solved are stored, none looked up at entry.
  // 1 when a mate is proven, else 0; without the table 0.
  std::uint8_t (*FindForcedMateAfterReply)(TChessboard* board, std::uint16_t moves);
};
