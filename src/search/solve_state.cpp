#include "search/solve_state.h"

#include <chrono>
#include <thread>

#include "board/search_context.h"
#include "problem/chess_problem.h"

namespace {

bool IsAimedAt(const TChessProblem* problem, const TChessboard* board) {
  const std::int16_t target = problem->m_shStatusTarget.load(std::memory_order_relaxed);
  return target == TARGET_ALL_THREADS || target == board->m_pSearchContext->m_State->m_shSlotId;
}

}  // namespace

std::uint8_t ControlStateForThread(const TChessboard* board) {
  const TChessProblem* problem = board->m_pProblem;
  if (problem == nullptr || board->m_pSearchContext == nullptr) return CONTROL_RUN;
  const std::uint8_t state = problem->m_nSearchStatus.load(std::memory_order_relaxed);
  return state != CONTROL_RUN && IsAimedAt(problem, board) ? state : CONTROL_RUN;
}

std::uint8_t ConfirmedControlStateForThread(const TChessboard* board) {
  if (ControlStateForThread(board) <= CONTROL_PAUSE) return CONTROL_RUN;
  TChessProblem* problem = board->m_pProblem;
  while (problem->m_bSpinLock.exchange(1, std::memory_order_acquire) != 0) std::this_thread::yield();
  const std::uint8_t state = ControlStateForThread(board);
  problem->m_bSpinLock.store(0, std::memory_order_release);
  return state > CONTROL_PAUSE ? state : CONTROL_RUN;
}

void WaitWhilePaused(const TChessboard* board, int stepMs) {
  while (ControlStateForThread(board) == CONTROL_PAUSE) std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
}

std::uint16_t RequestPlies(const TChessboard* board) {
  return board->m_pProblem != nullptr ? board->m_pProblem->m_shRequestPlies : 0;
}

std::uint16_t StipulatedPlies(const TChessboard* board) {
  return board->m_pProblem != nullptr ? board->m_pProblem->m_nPlies : board->m_usRootPlies;
}

bool IsDefenceAnalysis(const TChessboard* board) {
  return board->m_pProblem != nullptr && board->m_pProblem->m_bDefenceAnalysis != 0;
}

bool IsStorePaused(const TChessboard* board) {
  const TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  return ControlStateForThread(board) > CONTROL_PAUSE || st.m_ucPauseByte >= 2 || st.m_ucStoppedByScheduler != 0;
}
