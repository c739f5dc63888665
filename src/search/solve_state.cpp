/*
 * Answers the solvers' questions from the solve's control block, with a fallback for a board that
 * has none, and sleeps through a pause.
 */
#include "search/solve_state.h"

#include <chrono>
#include <thread>

#include "board/search_context.h"
#include "board/solve_control.h"
#include "problem/chess_problem.h"

void WaitWhilePaused(const TChessboard* board, int stepMs) {
  // The state is read again after each sleep, so a stop ends the wait just as a resume does, up to
  // one step late.
  while (ControlStateForThread(board) == TSolveState::Pause)
    std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
}

std::uint16_t RequestPlies(const TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  return control != nullptr ? control->RequestPlies() : 0;
}

std::uint16_t StipulatedPlies(const TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  return control != nullptr ? control->m_nPlies : board->m_usRootPlies;
}

bool IsDefenceAnalysis(const TChessboard* board) {
  return ProblemOf(board) != nullptr && ProblemOf(board)->m_bDefenceAnalysis != 0;
}

bool IsStorePaused(const TChessboard* board) {
  const TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  // The comparison relies on the order of TSolveState: Pause itself does not block storing through
  // this test, the states after it do.
  return ControlStateForThread(board) > TSolveState::Pause || LoadPauseWord(st) >= 2 ||
         st.m_Thread.m_ucStoppedByScheduler != 0;
}
