#include "gui/busy_state.h"

#include <mutex>

#include "gui/control_refresh.h"
#include "gui/gui_state.h"
#include "problem/chess_problem.h"

TLockedIdSet g_BusyProblems;
TLockedIdSet g_StoppingProblems;
TCriticalSection g_BusyStateLock{4000};
std::uint8_t g_bShownProblemBusy = 0;

bool TLockedIdSet::Contains(std::int32_t id) const {
  TSharedLockGuard guard(m_Lock);
  return m_setIds.count(id) != 0;
}

std::size_t TLockedIdSet::Count() const {
  TSharedLockGuard guard(m_Lock);
  return m_setIds.size();
}

void TLockedIdSet::Insert(std::int32_t id) {
  TExclusiveLockGuard guard(m_Lock);
  m_setIds.insert(id);
}

void TLockedIdSet::Erase(std::int32_t id) {
  TExclusiveLockGuard guard(m_Lock);
  m_setIds.erase(id);
}

void SetProblemBusy(bool busy, std::int32_t id) {
  {
    std::lock_guard<TCriticalSection> guard(g_BusyStateLock);
    if (busy) {
      g_bShownProblemBusy = 1;
      g_BusyProblems.Insert(id);
    } else {
      g_bShownProblemBusy = 0;
      g_BusyProblems.Erase(id);
      g_StoppingProblems.Erase(id);
    }
  }
  RefreshControls();
}

void SetCurrentProblemBusy(bool busy) {
  const TChessProblem* problem = CurrentProblemOrNull();
  if (!problem) {
    g_bShownProblemBusy = busy ? 1 : 0;
    RefreshControls();
    return;
  }
  SetProblemBusy(busy, problem->m_nId);
}

bool IsProblemBusy(std::int32_t id, bool markStopping) {
  std::lock_guard<TCriticalSection> guard(g_BusyStateLock);
  if (!g_BusyProblems.Contains(id)) return false;
  if (markStopping) g_StoppingProblems.Insert(id);
  return true;
}

bool IsCurrentProblemBusy() {
  std::lock_guard<TCriticalSection> guard(g_BusyStateLock);
  const TChessProblem* problem = CurrentProblemOrNull();
  if (!problem) return false;
  return g_BusyProblems.Contains(problem->m_nId);
}

std::size_t CountBusyProblems() { return g_BusyProblems.Count(); }

bool NoProblemBusy() { return g_BusyProblems.Count() == 0; }

bool IsAnyProblemBusy() {
  std::lock_guard<TCriticalSection> guard(g_BusyStateLock);
  return CountBusyProblems() != 0;
}
