#pragma once
// TCandidateFilterHooks: the White candidate filter. Its module is not built
// yet: without an installed table the stand-ins answer, keeping every
// candidate and claiming nothing.
// TODO(White candidate filter): install the filter's routines, and then
// require the table (search_hooks.h).

#include <cstdint>

#include "board/move.h"

struct TChessboard;

struct TCandidateFilterHooks {
  // The White pawn on (file, rank) reaches promotion (square rule, path free).
  bool (*IsWhitePawnRunUnstoppable)(const TChessboard* board, int file, int rank);
  // Prunes and orders White's candidates; returns the count kept. *found and
  // *outByte report a mate found and the filter's byte.
  std::uint8_t (*ApplySpecialHeuristicsToWhiteMoves)(TChessboard* board, std::uint8_t count, TMove* moves,
                                                     std::uint32_t* found, std::uint8_t* outByte);
};
