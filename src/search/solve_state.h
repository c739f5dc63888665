#pragma once
// What the short solvers read of the solve's control block: the state
// when it is aimed at this thread (every thread or the thread's slot), and
// the fields of a manual-control request.

#include <atomic>
#include <cstdint>

#include "board/chessboard.h"
#include "board/search_context.h"
#include "board/solve_control.h"

// The state when aimed at the board's thread, else run; run outside a
// solve. Read without the control block's lock.
inline TSolveState ControlStateForThread(const TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  return control != nullptr ? control->StateFor(board->m_pSearchContext->m_State->m_Thread.m_shSlotId)
                            : TSolveState::Run;
}

// A request or a stop aimed at the thread, confirmed under the lock; else run.
inline TSolveState ConfirmedControlStateForThread(const TChessboard* board) {
  TSolveControl* control = SolveControlOf(board);
  return control != nullptr ? control->ConfirmedStateFor(board->m_pSearchContext->m_State->m_Thread.m_shSlotId)
                            : TSolveState::Run;
}

// Sleeps in steps of the given milliseconds while a pause stays aimed at
// the thread.
void WaitWhilePaused(const TChessboard* board, int stepMs);

// The plies from which a manual-control request applies (nodes with at
// least these plies left); 0 outside a solve.
std::uint16_t RequestPlies(const TChessboard* board);

// The solve's stipulation in plies; the root's plies outside a solve.
std::uint16_t StipulatedPlies(const TChessboard* board);

// A defence analysis runs (no global-register probes then).
bool IsDefenceAnalysis(const TChessboard* board);

// Nothing may be stored for this thread now: a stop or request is aimed at
// it, it was told to leave, a scheduler level stopped its worker, or its
// root move was answered by another worker.
bool IsStorePaused(const TChessboard* board);
