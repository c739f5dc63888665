#pragma once
// Which problems are busy (a solving or analysis thread runs for them) and
// which are being stopped. The window lets the user browse and edit while
// problems are solved on their own threads; these sets tell the commands
// and the controls which problems those are.

#include <cstdint>
#include <set>

#include "platform/critical_section.h"
#include "platform/rw_spin_lock.h"

// An ordered set of problem ids with its own reader-writer lock: look-ups
// and the count take the shared hold, Erase the exclusive hold; callers
// insert under an exclusive hold of m_Lock.
struct TLockedIdSet {
  std::set<std::int32_t> m_setIds;
  mutable TRWSpinLock m_Lock;

  bool Contains(std::int32_t id) const;
  std::size_t Count() const;
  void Insert(std::int32_t id);  // takes the exclusive hold itself
  void Erase(std::int32_t id);
};

// The busy problems, the ones being stopped and the lock over both.
struct TBusyState {
  TLockedIdSet m_BusyProblems;
  TLockedIdSet m_StoppingProblems;
  // Serialises every change of the busy state and the combined look-ups.
  // Lock order: this first, then a set's lock.
  TCriticalSection m_Lock{4000};
  // The shown problem is busy, as last set here or by ShowBoard.
  std::uint8_t m_bShownProblemBusy = 0;
};

// The one busy state of the program.
TBusyState& BusyState();

// Marks the shown problem busy or idle (idle also ends its stopping mark),
// then refreshes the controls.
void SetCurrentProblemBusy(bool busy);
// The same for a given problem id; BusyState().m_bShownProblemBusy takes the new state
// whether or not that problem is shown.
void SetProblemBusy(bool busy, std::int32_t id);
// Whether the id is busy; with markStopping a busy id is also marked as
// being stopped.
bool IsProblemBusy(std::int32_t id, bool markStopping);
// False when no problem is shown; else whether the shown problem is busy.
bool IsCurrentProblemBusy();
std::size_t CountBusyProblems();
bool NoProblemBusy();
bool IsAnyProblemBusy();
