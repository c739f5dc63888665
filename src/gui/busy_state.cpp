/*
 * Answers which problems have a thread working for them and which of those are being stopped.
 * Changes and combined look-ups hold the state's lock and take a set's own lock inside it, while
 * the plain counts take the set's lock alone. Every change of a busy mark ends with a refresh of
 * the controls.
 */
#include "gui/busy_state.h"

#include <mutex>

#include "gui/control_refresh.h"
#include "gui/gui_state.h"
#include "problem/chess_problem.h"

TBusyState& BusyState() {
  static TBusyState state;
  return state;
}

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
    std::lock_guard<TCriticalSection> guard(BusyState().m_Lock);
    if (busy) {
      BusyState().m_bShownProblemBusy = 1;
      BusyState().m_BusyProblems.Insert(id);
    } else {
      BusyState().m_bShownProblemBusy = 0;
      BusyState().m_BusyProblems.Erase(id);
      // An idle problem has nothing left to stop, so its mark goes in the same step.
      BusyState().m_StoppingProblems.Erase(id);
    }
  }
  // Outside the block, so the controls are refreshed after this hold of the lock has ended.
  RefreshControls();
}

void SetCurrentProblemBusy(bool busy) {
  const TChessProblem* problem = CurrentProblemOrNull();
  // Without a shown problem there is no id to put into the sets, so the flag alone changes.
  if (!problem) {
    BusyState().m_bShownProblemBusy = busy ? 1 : 0;
    RefreshControls();
    return;
  }
  SetProblemBusy(busy, problem->m_nId);
}

// The look-up and the mark share one hold of the lock; otherwise the problem could turn idle
// between them and keep a stopping mark nobody clears.
bool IsProblemBusy(std::int32_t id, bool markStopping) {
  std::lock_guard<TCriticalSection> guard(BusyState().m_Lock);
  if (!BusyState().m_BusyProblems.Contains(id)) return false;
  if (markStopping) BusyState().m_StoppingProblems.Insert(id);
  return true;
}

bool IsCurrentProblemBusy() {
  std::lock_guard<TCriticalSection> guard(BusyState().m_Lock);
  const TChessProblem* problem = CurrentProblemOrNull();
  if (!problem) return false;
  return BusyState().m_BusyProblems.Contains(problem->m_nId);
}

std::size_t CountBusyProblems() { return BusyState().m_BusyProblems.Count(); }

bool NoProblemBusy() { return BusyState().m_BusyProblems.Count() == 0; }

bool IsAnyProblemBusy() {
  std::lock_guard<TCriticalSection> guard(BusyState().m_Lock);
  return CountBusyProblems() != 0;
}
