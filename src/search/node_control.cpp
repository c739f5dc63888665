#include "search/node_control.h"

#include <algorithm>

#include "board/search_context.h"
#include "board/solve_control.h"
#include "search/solve_state.h"

namespace {

using node_control::IsToldToLeave;

// A pause aimed at a thread holds the workers of the levels its nodes
// started, and theirs: the pause names one slot, their contexts descend
// from its context.
bool IsPausedAbove(const TChessboard* board, const TSolveControl& control) {
  if (control.State() != TSolveState::Pause) return false;
  const std::int16_t target = control.Target();
  for (const TSearchContext* c = board->m_pSearchContext->m_pParentContext; c != nullptr; c = c->m_pParentContext)
    if (c->m_State->m_Thread.m_shSlotId == target) return true;
  return false;
}

void Publish(TChessboard* board, std::uint16_t plies, TMove* list, int count) {
  TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  st.m_Line.m_ucPlyMoveCount[plies] = static_cast<std::uint8_t>(count);
  st.m_Line.m_pPlyMoveList[plies] = list;
}

template <typename T>
void Reorder(T* items, int i, int count, std::uint8_t reorder) {
  if (reorder == REQUEST_REORDER_SWAP) {
    if (i + 1 < count) std::swap(items[i], items[i + 1]);
  } else if (reorder != REQUEST_REORDER_NONE) {
    std::rotate(items + i, items + i + 1, items + count);
  }
}

// Applies a request taken from the control block. The move at i is the
// one whose search the request interrupted (already stepped back to);
// without an interruption a reorder steps back to the move searched last.
// A loop that serves no jumps takes only the reorder.
void ApplyRequest(TChessboard* board, const TManualRequest& request, std::uint16_t plies, TMove* list, int count,
                  int& i, bool interrupted, std::int8_t* results, int* skipped, bool jumps) {
  const std::uint8_t reorder = request.m_nReorder;
  const bool stepBack = !interrupted && reorder != REQUEST_REORDER_NONE && i > 0;
  if (stepBack) --i;
  if ((interrupted || stepBack) && reorder != REQUEST_REORDER_NONE && i < count) {
    Reorder(list, i, count, reorder);
    if (results != nullptr) Reorder(results, i, count, reorder);
    Publish(board, plies, list, count);
  }
  if (!jumps) return;
  const std::uint8_t jump = request.m_nJump;
  const int from = i;
  if (jump == REQUEST_JUMP_TO_MOVE) {
    for (int j = i + 1; j < count; ++j)
      if (MovesEqual(list[j], request.m_Move)) {
        i = j;
        break;
      }
  } else if (jump > REQUEST_JUMP_STAY && count > 0) {
    i = std::min(i + jump - 1, count - 1);
  }
  if (skipped != nullptr) *skipped += i - from;
}

TNodePoll PollOnce(TChessboard* board, std::uint16_t plies, TMove* list, int count, int& i, bool interrupted,
                   std::uint32_t pauseMs, std::int8_t* results, int* skipped, bool jumps) {
  TSolveControl* control = SolveControlOf(board);
  if (control == nullptr) return IsToldToLeave(board) ? TNodePoll::Stop : TNodePoll::GoOn;
  const std::int16_t slot = board->m_pSearchContext->m_State->m_Thread.m_shSlotId;
  for (;;) {
    switch (control->Poll(
        slot, plies, pauseMs, [board] { return IsToldToLeave(board); },
        [board, control] { return IsPausedAbove(board, *control); })) {
      case TControlVerdict::GoOn:
        return TNodePoll::GoOn;
      case TControlVerdict::Stop:
        return TNodePoll::Stop;
      case TControlVerdict::Unwind:
        return TNodePoll::Unwind;
      case TControlVerdict::Serve:
        break;
    }
    TManualRequest request;
    const TRequestTake take = control->TakeRequest(slot, plies, request);
    if (take == TRequestTake::Unwind) return TNodePoll::Unwind;
    if (take == TRequestTake::Stopped) return TNodePoll::Stop;
    if (take == TRequestTake::Taken) {
      ApplyRequest(board, request, plies, list, count, i, interrupted, results, skipped, jumps);
      interrupted = false;
    }
  }
}

}  // namespace

// The unwinding mark follows the last poll: set by an unwind, cleared by a
// node that goes on (node_control::IsPlainGoOn clears it in the plain case).
TNodePoll node_control::PollInFull(TChessboard* board, std::uint16_t plies, TMove* list, int count, int& i,
                                   bool interrupted, std::uint32_t pauseMs, std::int8_t* results, int* skipped,
                                   bool jumps) {
  if (IsToldToLeave(board)) return TNodePoll::Stop;
  const TNodePoll poll = PollOnce(board, plies, list, count, i, interrupted, pauseMs, results, skipped, jumps);
  if (poll != TNodePoll::Stop)
    board->m_pSearchContext->m_State->m_Thread.m_bUnwindingForRequest = poll == TNodePoll::Unwind;
  return poll;
}
