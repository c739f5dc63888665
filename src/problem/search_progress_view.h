#pragma once
// What the interface reads of a running search: the SH_ word that applies at
// a board, and the progress data of one ply of a search context.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/search_context.h"

// The board's own SH_ word, unless its context is inside a quicker-mate
// probe: then the word of the nearest board an even number of plies up
// whose context is not inside one, or of the last board of that climb when
// the line ends first.
std::uint32_t GetActiveHeuristicBits(const TChessboard* board);

// The progress record of one ply (index = plies remaining).
struct TPlyProgress {
  std::uint8_t m_ucMoveIndex;   // the move being searched
  std::uint8_t m_ucSecondByte;  // the second per-ply byte (the reported move index)
  std::uint8_t m_ucMoveCount;
  const TMove* m_pMoveList;  // read while the search runs: copy under the progress mutex
};

// Fills the record for ply `ply` of the context; returns whether no deeper
// ply (ply + 1) has a move list, true for the last ply of the stack. A ply
// outside the stack gives an empty record and true.
bool GetPlyProgress(const TSearchContext* context, int ply, TPlyProgress& out);
