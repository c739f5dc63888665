#pragma once
// TThreadControl: the thread's part in its solve: its slot, the pause byte a
// scheduler level sets, the marks of a stop it raised and of a request it
// unwinds for, and what keeps it from handing work off. Owner: the search
// (the roots, the levels, the node control); readers: the progress display.

#include <atomic>
#include <cstdint>

struct TThreadControl {
  std::int16_t m_shSlotId;
  std::uint8_t m_ucWorkersPerLevel;
  // Raised for each leave a scheduler level told this thread's worker; no
  // verdict is stored while it is non-zero.
  std::uint8_t m_ucStoppedByScheduler;
  // Low byte: the pause byte of a scheduler level's worker (0 run, 1 pause,
  // 2 leave), written by the level's thread. High byte: the mark that
  // another root worker answered the root move this line searches, written
  // by that worker. Both read by the line in one load (atomic_ref), so that
  // the answered mark reads as a leave and costs the polls nothing.
  std::uint16_t m_usPauseWord;
  // The search raised the stop state for its own slot; the worker that ran
  // it lowers the state again once the search has ended.
  bool m_bSelfStopRequested;
  // The thread's last poll told its line to unwind for a manual-control
  // request above it. Until a node of the line polls again and goes on, what
  // the unwound searches answer proves nothing, even when another thread has
  // served the request meanwhile.
  bool m_bUnwindingForRequest;
  // The node hands nothing off while a forked search runs on the thread
  // (-1: none), while a Black-reply scorer's search runs, and opens no
  // scheduler level while scheduling is off for the thread.
  std::int16_t m_shForkGuard;
  bool m_bInScorerSearch;
  bool m_bSchedulerOff;
  // A threaded root worker's root move, as its index in the root-move table
  // plus one (0: none), and its rank while it helps on a move another worker
  // holds (0: it holds the move or helps nobody).
  std::uint8_t m_ucRootMoveSlot;
  std::uint8_t m_ucHelperRank;
  std::uint64_t m_ullLastProgressTick;
};
static_assert(sizeof(TThreadControl) == 24,
              "TThreadControl is part of every copy of the search state: a new field sizes it here on purpose");
