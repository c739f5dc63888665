#pragma once
// The nested searches of the per-reply checks that the forced-mate search
// runs for them (through its root hooks, board/forced_mate_root_hooks.h):
// the mate search by checks and the short forced mate at level 3.

#include <cstdint>

#include "board/chessboard.h"
#include "board/search_hooks.h"

namespace reply_checks {

// White mates within `moves` White moves by checks alone (with the
// forced-mate node's fallbacks): 1, else 0. Proven mates are stored in the
// temporary register; a stop or a leave request makes it answer 0.
inline std::uint8_t FindMateInMovesNested(TChessboard* board, std::uint16_t moves) {
  return ForcedMateRootHooks(board).FindMateByChecksNested(board, moves);
}

// White forces mate within `moves` White moves with the candidates of
// forced-mate level 3: 1, else 0.
inline std::uint8_t FindForcedMateWithinMoves(TChessboard* board, std::uint16_t moves) {
  return ForcedMateRootHooks(board).FindForcedMateNested(board, moves);
}

}  // namespace reply_checks
