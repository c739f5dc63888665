#include "gui/solving_commands.h"

#include "gui/busy_state.h"
#include "gui/gui_state.h"
#include "platform/rw_spin_lock.h"
#include "platform/ticks.h"
#include "problem/chess_problem.h"

void StopAllSolving() {
  const bool anyBusy = !NoProblemBusy();
  for (auto& entry : g_ProblemFile.m_mapProblems)
    if (entry.second) StopSearch(entry.second);
  if (anyBusy) SleepMilliseconds(300);
  // The threads are not waited for: callers that must wait poll the set.
  std::lock_guard<TCriticalSection> guard(g_BusyStateLock);
  TExclusiveLockGuard exclusive(g_BusyProblems.m_Lock);
  g_BusyProblems.m_setIds.clear();
}

void StopSolving() {
  if (TChessProblem* problem = CurrentProblemOrNull()) {
    IsProblemBusy(problem->m_nId, true);
    CancelSearch(problem);
  }
}

bool ConfirmQuitWhileSolving() {
  // TODO(solving threads): the question about pending solves. No solve can
  // run before the solving threads exist.
  return true;
}
