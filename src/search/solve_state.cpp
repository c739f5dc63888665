#include "search/solve_state.h"

#include <chrono>
#include <thread>

#include "board/search_context.h"
#include "board/solve_control.h"
#include "platform/spin_wait.h"
#include "problem/chess_problem.h"

namespace {

bool IsAimedAt(const TSolveControl* control, const TChessboard* board) {
  const std::int16_t target = control->m_shStatusTarget.load(std::memory_order_relaxed);
  return target == TARGET_ALL_THREADS || target == board->m_pSearchContext->m_State->m_shSlotId;
}

}  // namespace

std::uint8_t ControlStateForThread(const TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  if (control == nullptr) return CONTROL_RUN;
  const std::uint8_t state = control->m_nSearchStatus.load(std::memory_order_acquire);
  return state != CONTROL_RUN && IsAimedAt(control, board) ? state : CONTROL_RUN;
}

std::uint8_t ConfirmedControlStateForThread(const TChessboard* board) {
  if (ControlStateForThread(board) <= CONTROL_PAUSE) return CONTROL_RUN;
  TSolveControl* control = SolveControlOf(board);
  AcquireSpinFlag(control->m_bSpinLock);
  const std::uint8_t state = ControlStateForThread(board);
  ReleaseSpinFlag(control->m_bSpinLock);
  return state > CONTROL_PAUSE ? state : CONTROL_RUN;
}

void WaitWhilePaused(const TChessboard* board, int stepMs) {
  while (ControlStateForThread(board) == CONTROL_PAUSE) std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
}

std::uint16_t RequestPlies(const TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  return control != nullptr ? control->m_shRequestPlies.load(std::memory_order_relaxed) : 0;
}

std::uint16_t StipulatedPlies(const TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  return control != nullptr ? control->m_nPlies : board->m_usRootPlies;
}

bool IsDefenceAnalysis(const TChessboard* board) {
  return board->m_pProblem != nullptr && board->m_pProblem->m_bDefenceAnalysis != 0;
}

bool IsStorePaused(const TChessboard* board) {
  const TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  return ControlStateForThread(board) > CONTROL_PAUSE || LoadPauseByte(st) >= 2 || st.m_ucStoppedByScheduler != 0;
}
