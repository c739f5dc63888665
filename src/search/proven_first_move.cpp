/*
 * Ends a thread's line once its root move stands in the hint-move queue. IsFirstMoveOfLineProven
 * makes the test, StopLineOfProvenFirstMove raises a stop for the thread's own slot, and
 * LowerOwnStop takes it back after the line has unwound. The last two are tied by
 * m_bSelfStopRequested, which is set only when this thread raised the stop itself.
 */
#include "search/proven_first_move.h"

#include "board/search_context.h"
#include "board/solve_control.h"
#include "platform/spin_wait.h"
#include "register/hint_move_queue.h"

namespace {

// A scheduler level's worker shares the slot of the thread it works for.
bool SearchesUnderAnotherThreadsSlot(const TSearchContext* context) {
  const TSearchContext* parent = context->m_pParentContext;
  return parent != nullptr && parent->m_State->m_Thread.m_shSlotId == context->m_State->m_Thread.m_shSlotId;
}

}  // namespace

bool IsFirstMoveOfLineProven(const TChessboard* board) {
  const THintMoveQueue* queue = HintMoveQueueOf(board);
  const TSearchContext* context = board->m_pSearchContext;
  if (queue == nullptr || context == nullptr || SearchesUnderAnotherThreadsSlot(context)) return false;
  return HintQueueContains(*queue, context->m_State->m_Root.m_CurrentRootMove);
}

bool StopLineOfProvenFirstMove(TChessboard* board) {
  TSolveControl* control = SolveControlOf(board);
  if (control == nullptr) return false;
  TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  TSpinBackoff backoff;
  for (;;) {
    switch (control->RaiseOwnStop(st.m_Thread.m_shSlotId)) {
      case TOwnStop::Raised:
        st.m_Thread.m_bSelfStopRequested = true;
        return true;
      case TOwnStop::AlreadyStopped:
        // The flag stays as it is, so LowerOwnStop does not take back a stop this call did not
        // raise.
        return true;
      case TOwnStop::Held:
        return false;
      case TOwnStop::Busy:
        break;
    }
    // Checked on each round, so that a thread told to leave does not go on waiting for another
    // slot's stop.
    if (LoadPauseWord(st) >= 2) return true;
    backoff.Pause();
  }
}

void LowerOwnStop(TChessboard* board) {
  TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  if (!st.m_Thread.m_bSelfStopRequested) return;
  if (TSolveControl* control = SolveControlOf(board)) control->LowerOwnStop(st.m_Thread.m_shSlotId);
  st.m_Thread.m_bSelfStopRequested = false;
}
