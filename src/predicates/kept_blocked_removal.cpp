/*
 * Drops entries from the kept-blocked list by comparing the board's current squares, not the
 * listed root squares, with a pair of squares, and clears the heuristic's bit once the list is
 * empty.
 */
#include "predicates/kept_blocked_removal.h"

#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"

void RemoveKeptBlockedSquaresPair(TChessboard* board, const std::uint8_t* pair) {
  if ((board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) == 0) return;
  TSearchState& state = board->m_pSearchContext->m_State;
  if (pair == nullptr) {
    if ((board->m_uiSpecialHeuristics & SH_SEASNAKE) == 0) return;
    pair = state->m_HeuristicLine.m_Tracking.m_ucTrackedPiece;
  }
  const std::uint8_t first = pair[0];
  const std::uint8_t second = pair[1];
  for (int slot = 0;
       slot < state->m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount && slot < KEPT_BLOCKED_CAPACITY;) {
    const std::uint8_t s = board->m_ucKeptBlockedSquares[slot];
    if (s == first || s == second)
      RemoveMarkedSquare(board, slot);  // the later entries move up into this slot
    else
      ++slot;
  }
  // This also runs when nothing matched, so a list that was already empty on entry clears the bit
  // as well.
  if (state->m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount == 0)
    board->m_uiSpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
}
