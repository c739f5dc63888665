#include "search/node_control.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "board/search_context.h"
#include "board/solve_control.h"
#include "search/solve_state.h"

namespace {

void Sleep(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool IsToldToLeave(const TChessboard* board) { return LoadPauseByte(board->m_pSearchContext->m_State.m_Plain) >= 2; }

void Publish(TChessboard* board, std::uint16_t plies, TMove* list, int count) {
  TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  st.m_ucPlyMoveCount[plies] = static_cast<std::uint8_t>(count);
  st.m_pPlyMoveList[plies] = list;
}

template <typename T>
void Reorder(T* items, int i, int count, std::uint8_t reorder) {
  if (reorder == 1) {
    if (i + 1 < count) std::swap(items[i], items[i + 1]);
  } else if (reorder != 0) {
    std::rotate(items + i, items + i + 1, items + count);
  }
}

// Applies a request taken from the control block. The move at i is the
// one whose search the request interrupted (already stepped back to);
// without an interruption a reorder steps back to the move searched last.
void ApplyRequest(TChessboard* board, const TManualRequest& request, std::uint16_t plies, TMove* list, int count,
                  int& i, bool interrupted, std::int8_t* results, int* skipped) {
  const std::uint8_t reorder = request.m_nReorder;
  const bool stepBack = !interrupted && reorder != 0 && i > 0;
  if (stepBack) --i;
  if ((interrupted || stepBack) && reorder != 0 && i < count) {
    Reorder(list, i, count, reorder);
    if (results != nullptr) Reorder(results, i, count, reorder);
    Publish(board, plies, list, count);
  }
  const std::uint8_t jump = request.m_nJump;
  const int from = i;
  if (jump == 0) {
    for (int j = i + 1; j < count; ++j)
      if (MovesEqual(list[j], request.m_Move)) {
        i = j;
        break;
      }
  } else if (jump >= 2 && count > 0) {
    i = std::min(i + jump - 1, count - 1);
  }
  if (skipped != nullptr) *skipped += i - from;
}

}  // namespace

TNodePoll PollBeforeMove(TChessboard* board, std::uint16_t plies, TMove* list, int count, int& i, bool interrupted,
                         std::uint32_t pauseMs, std::int8_t* results, int* skipped) {
  TSolveControl* control = SolveControlOf(board);
  if (control == nullptr) return IsToldToLeave(board) ? TNodePoll::Stop : TNodePoll::GoOn;
  for (;;) {
    if (IsToldToLeave(board)) return TNodePoll::Stop;
    const std::uint8_t state = ControlStateForThread(board);
    if (state == CONTROL_RUN) return TNodePoll::GoOn;
    if (state == CONTROL_PAUSE) {
      Sleep(pauseMs);
      continue;
    }
    const std::uint8_t confirmed = ConfirmedControlStateForThread(board);
    if (confirmed == CONTROL_STOP) return TNodePoll::Stop;
    if (confirmed == CONTROL_REQUEST) {
      TManualRequest request;
      const std::int16_t slot = board->m_pSearchContext->m_State->m_shSlotId;
      const TRequestTake take = TakeManualRequest(control, slot, plies, request);
      if (take == TRequestTake::Unwind) return TNodePoll::Unwind;
      if (take == TRequestTake::Stopped) return TNodePoll::Stop;
      if (take == TRequestTake::Taken) {
        ApplyRequest(board, request, plies, list, count, i, interrupted, results, skipped);
        interrupted = false;
      }
    }
  }
}

bool IsSearchInterrupted(const TChessboard* board) {
  if (IsToldToLeave(board)) return true;
  return ControlStateForThread(board) > CONTROL_PAUSE && ConfirmedControlStateForThread(board) > CONTROL_PAUSE;
}
