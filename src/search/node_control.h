#pragma once
// How the search node and the root loop meet the solve's control block
// before each move they try: pauses are waited out, a stop ends the loop, a
// manual-control request for a deeper line than this one is served here
// (the list reordered, the index moved) and one for a shallower line makes
// this loop unwind.
//
// A loop whose child search was interrupted by a request or a stop never
// uses the child's answer: it is neither combined, nor stored, nor
// reported, and the interrupted move is searched again once the request is
// served.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "search/solve_state.h"

enum class TNodePoll : std::uint8_t {
  GoOn,    // search the move at the (possibly changed) index
  Stop,    // a stop aimed at this thread, or the thread was told to leave
  Unwind,  // a manual-control request for a line above this one
};

namespace node_control {

// The thread's pause word says leave (2 and up): a scheduler level told it
// to, or another worker answered the line's root move.
inline bool IsToldToLeave(const TChessboard* board) {
  return LoadPauseWord(board->m_pSearchContext->m_State.m_Plain) >= 2;
}

// Nearly every poll finds the whole solve running and the thread not told
// to leave, where the full poll would only say go on: that case is answered
// in the caller's loop, and clears the unwinding mark as the full poll
// would. Outside a solve (no control block) the full poll decides.
inline bool IsPlainGoOn(TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  if (control == nullptr || control->State() != TSolveState::Run || IsToldToLeave(board)) return false;
  board->m_pSearchContext->m_State->m_Thread.m_bUnwindingForRequest = false;
  return true;
}

TNodePoll PollInFull(TChessboard* board, std::uint16_t plies, TMove* list, int count, int& i, bool interrupted,
                     std::uint32_t pauseMs, std::int8_t* results, int* skipped, bool jumps);

}  // namespace node_control

// Before the move at index i of the list that the loop at `plies` walks.
// `interrupted` tells that i is the move whose search the request cut
// short; otherwise a reorder steps back to the move searched last. The
// reorder and jump then apply from there. pauseMs is the sleep step while
// paused. results, when given, holds one byte per move and is reordered
// with the list, so that each result stays with its move. skipped, when
// given, is raised by the number of moves a jump passed over: the loop's
// answer can then no longer be certain.
inline TNodePoll PollBeforeMove(TChessboard* board, std::uint16_t plies, TMove* list, int count, int& i,
                                bool interrupted, std::uint32_t pauseMs, std::int8_t* results = nullptr,
                                int* skipped = nullptr) {
  if (node_control::IsPlainGoOn(board)) [[likely]]
    return TNodePoll::GoOn;
  return node_control::PollInFull(board, plies, list, count, i, interrupted, pauseMs, results, skipped, true);
}

// As PollBeforeMove without an interruption, for the light search's reply
// loop, which serves a request's reorder but not its jump: a jump there
// would pass over replies the request never meant.
inline TNodePoll PollBeforeReorderableMove(TChessboard* board, std::uint16_t plies, TMove* list, int count, int& i,
                                           std::uint32_t pauseMs) {
  if (node_control::IsPlainGoOn(board)) [[likely]]
    return TNodePoll::GoOn;
  return node_control::PollInFull(board, plies, list, count, i, false, pauseMs, nullptr, nullptr, false);
}

// A stop or a manual-control request aimed at this thread is pending, or
// the thread was told to leave: the answer of the search just made may rest
// on an interruption. Inline: every node asks it of its answer.
inline bool IsSearchInterrupted(const TChessboard* board) {
  if (node_control::IsToldToLeave(board) || board->m_pSearchContext->m_State->m_Thread.m_bUnwindingForRequest)
    return true;
  return ControlStateForThread(board) > TSolveState::Pause &&
         ConfirmedControlStateForThread(board) > TSolveState::Pause;
}
