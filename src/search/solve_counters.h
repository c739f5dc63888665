#pragma once
// The solve's count of visited positions (the progress panel's "positions"),
// shared by all its threads: each node adds its own visit; nothing ever
// takes from it, so the figure shown only grows. A worker thread hands its
// visits over in batches (TPositionBatch): one shared line written by every
// node of every thread costs more than the visits themselves. The count is
// exact once the workers have ended.

#include <atomic>
#include <cstdint>

#include "board/chessboard.h"
#include "board/search_context.h"
#include "board/solve_control.h"

// Visits a worker keeps before it adds them to the shared count.
inline constexpr std::uint32_t kPositionBatchSize = 1024;

// Hands the context's unflushed visits over to its solve's count.
inline void FlushPositionBatch(TSearchContext* context) {
  const std::uint32_t unflushed = context->m_uUnflushedPositions;
  if (unflushed == 0) return;
  context->m_uUnflushedPositions = 0;
  if (TSolveControl* control = context->m_pSolveControl)
    control->m_nNodeCount.fetch_add(unflushed, std::memory_order_relaxed);
}

// One more position for the solve's shared count, batched on a worker's
// context.
inline void AddToSharedPositionCount(const TChessboard* b) {
  TSearchContext* context = b->m_pSearchContext;
  if (context == nullptr || context->m_pSolveControl == nullptr) return;
  if (!context->m_bBatchesPositions) {
    context->m_pSolveControl->m_nNodeCount.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  if (++context->m_uUnflushedPositions >= kPositionBatchSize) FlushPositionBatch(context);
}

// One more position visited by the board's thread. The positions of a
// quicker-mate probe are no positions of the search (the thread's own count
// takes them, to be put back when the probe ends): they never reach the
// shared count, rather than leaving it again at the probe's end, which would
// make the count run backwards.
inline void CountVisitedPosition(const TChessboard* b) {
  TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
  ++st.m_Counters.m_ullOwnPositionCount;
  if (st.m_Counters.m_ucQuickerMateNesting != 0) return;
  AddToSharedPositionCount(b);
}

// Batches the visits counted on a worker's context while it lives; what is
// left goes to the shared count when it ends (or at Flush, after each piece
// of the worker's work), before the worker reports that it is done.
class TPositionBatch {
 public:
  explicit TPositionBatch(TSearchContext* context) : m_pContext(context) {
    if (m_pContext != nullptr) m_pContext->m_bBatchesPositions = true;
  }
  ~TPositionBatch() {
    if (m_pContext == nullptr) return;
    FlushPositionBatch(m_pContext);
    m_pContext->m_bBatchesPositions = false;
  }
  TPositionBatch(const TPositionBatch&) = delete;
  TPositionBatch& operator=(const TPositionBatch&) = delete;

  void Flush() const {
    if (m_pContext != nullptr) FlushPositionBatch(m_pContext);
  }

 private:
  TSearchContext* m_pContext;
};
