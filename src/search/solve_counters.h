#pragma once
// The solve's count of visited positions (the progress panel's "positions"),
// shared by all its threads: each node adds its own visit; nothing ever
// takes from it, so the figure shown only grows.

#include <atomic>
#include <cstdint>

#include "board/chessboard.h"
#include "board/search_context.h"
#include "board/solve_control.h"

// One more position visited by the board's thread. The positions of a
// quicker-mate probe are no positions of the search (the thread's own count
// takes them, to be put back when the probe ends): they never reach the
// shared count, rather than leaving it again at the probe's end, which would
// make the count run backwards.
inline void CountVisitedPosition(const TChessboard* b) {
  TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
  ++st.m_ullOwnPositionCount;
  if (st.m_ucQuickerMateNesting != 0) return;
  if (TSolveControl* control = SolveControlOf(b)) control->m_nNodeCount.fetch_add(1, std::memory_order_relaxed);
}
