#pragma once
// TSchedulerLevel: beyond the multithreading levels a White-to-move node may
// give every move its own worker thread, of which only one runs at a time;
// the others wait, paused through the pause byte of their search context.
// The node waits on a worker for a time slice, then turns to another move,
// so that an easy mate behind a hard first move is found early. Levels
// nest: pausing a worker pauses the level its own search opened, and
// destroying a level ends every worker below it.

#include <atomic>
#include <cassert>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <set>

#include "board/chessboard.h"
#include "board/search_context.h"
#include "platform/critical_section.h"
#include "platform/parked_threads.h"
#include "search/find_mate.h"

inline constexpr int kSchedulerSlots = 248;
// WaitForWorker's answer: the slot's node result, or Pending when the
// slice ended before the worker did. A worker's own "not known" proves
// nothing either way and reads as pending; ResultOf reads only an answer
// that is not pending.
enum class TSlotAnswer : std::uint8_t { Pending = 254 };
static_assert(sizeof(TSlotAnswer) == 1);

constexpr TSlotAnswer SlotAnswerOf(TNodeResult result) {
  return result == TNodeResult::NotKnown ? TSlotAnswer::Pending : static_cast<TSlotAnswer>(result);
}
constexpr bool IsPending(TSlotAnswer answer) { return answer == TSlotAnswer::Pending; }
constexpr TNodeResult ResultOf(TSlotAnswer answer) {
  assert(!IsPending(answer));
  return static_cast<TNodeResult>(answer);
}
inline constexpr std::uint16_t NO_SLOT = 0xFFFF;

// Serialises starting workers, pausing and resuming slots and levels and
// reading the level stamps; re-entered by its owner while a pause
// propagates down the levels.
extern TCriticalSection g_LevelStartStopLock;
// Running workers of every level, and their cap (set from the machine).
extern std::atomic<std::int32_t> g_RunningLevelWorkers;
extern std::atomic<std::uint32_t> g_MaxLevelWorkers;

// The cap on running level workers for a machine: a fifth of the physical
// memory in MiB (each worker holds a full search context), and at most a
// few times the logical processors.
std::uint32_t ComputeMaxLevelWorkers(std::uint64_t physicalMemoryBytes, unsigned logicalProcessors);
// Sets g_MaxLevelWorkers from this machine.
void InitMaxLevelWorkers();

struct TSchedulerSlot {
  TChessboard* m_pWorkerBoard = nullptr;  // owned; its context is the worker's clone
  TPooledTask m_hThread;
  std::atomic<std::uint8_t> m_bNotStarted{1};
  std::atomic<std::uint8_t> m_bPaused{0};
  std::atomic<std::uint8_t> m_bDone{0};
  std::uint8_t m_bSavedPaused = 0;
  TChessboard* m_pWorkerNode = nullptr;  // the child copied into the clone's stack
  TChessboard* m_pCallerBoard = nullptr;
  std::atomic<TNodeResult> m_Result{TNodeResult::NotKnown};
  std::atomic<std::uint32_t> m_uWeight{0};  // slice time used, in 100 ms
  std::atomic<std::uint16_t> m_usBound{0};
  // What the worker's search threw; the node throws it again when it
  // collects the slot.
  std::exception_ptr m_pException;
};

class TSchedulerLevel : public TMultithreadingLevel {
 public:
  TSchedulerLevel(TChessboard* node, TSchedulerLevel* parent, std::uint8_t preferredCount);
  // A level beyond the scheduler window, opened for the custom scheduler.
  TSchedulerLevel(TChessboard* node, TSchedulerLevel* parent, std::uint8_t preferredCount, std::uint8_t preferredLimit);
  ~TSchedulerLevel();
  TSchedulerLevel(const TSchedulerLevel&) = delete;
  TSchedulerLevel& operator=(const TSchedulerLevel&) = delete;

  // The slot to wait on next: a finished one first; -1 (NO_SLOT) when none,
  // or, with mayDecline, when every running move has used its main slice.
  std::uint16_t PickFinishedSlot(bool mayDecline);
  // The first slot whose worker runs, or -1.
  int FindRunningSlot() const;
  // The node must give up the level (shutting down, a stop aimed at it, or
  // its context told to leave).
  bool ShouldStop() const;

  std::uint8_t RunningCount() const { return m_ucRunning.load(); }
  std::uint8_t MatingSlot() const { return m_ucMatingSlot.load(); }
  std::uint8_t InWindow() const { return m_ucInWindow; }
  TChessboard* Node() const { return m_pNode; }

  // The Black-to-move searches the workers run: the instances of the
  // node's own kind and moves log.
  using TBlackSearch = TNodeResult (*)(TChessboard* board);
  void SetBlackSearches(TBlackSearch plain, TBlackSearch edgeFirst) {
    m_pPlainSearch = plain;
    m_pEdgeFirstSearch = edgeFirst;
  }

  // Used by the free routines below and by the workers.
  int TimeSliceSeconds(int slot) const;
  bool SetSlotPaused(int slot, bool pause, bool nested = false);
  bool SetLevelPaused(bool pause);
  void PauseAllRunning();
  bool ShouldWakeForSlot(int slot) const;
  bool IsOnRunningLine() const;
  void StopAllWorkers();
  TChessboard* MakeWorkerBoard(TChessboard* owner, bool firstSlot);

 private:
  friend TPooledTask* StartWorkerThread(TSchedulerLevel* level, TChessboard* child, std::uint8_t slot,
                                        std::uint8_t count);
  friend TSlotAnswer WaitForWorker(TSchedulerLevel* level, std::uint8_t slot);
  friend std::uint16_t WaitForWorkerResult(TSchedulerLevel* level, std::uint8_t slot);
  friend void SchedulerWorkerThreadProc(void* startRecord);
  friend struct TSchedulerLevelTestAccess;

  void AddChildLevel(TSchedulerLevel* child);
  void RemoveChildLevel(TSchedulerLevel* child);
  bool AnyRunningUnpaused(int except = -1) const;
  bool IsSlotRunning(int slot) const;

  // A worker that ends wakes the node waiting on it at once; the wait
  // still wakes every step to follow pauses and the slice.
  void WaitForDone(const TSchedulerSlot& slot, int ms);
  void NotifyDone();

  TBlackSearch m_pPlainSearch = nullptr;
  TBlackSearch m_pEdgeFirstSearch = nullptr;
  TCriticalSection m_csLevel{4000};
  TChessboard* m_pNode;
  TSchedulerLevel* m_pParent;
  std::set<TSchedulerLevel*> m_Children;
  TCriticalSection m_csChildren;
  std::uint16_t m_usPlies;
  std::uint16_t m_usRootPlies;
  std::atomic<std::uint8_t> m_ucSlotCount{0};
  std::atomic<std::uint8_t> m_ucRunning{0};
  std::atomic<std::uint8_t> m_ucMatingSlot{0};
  std::uint8_t m_ucSchedulerLevels;
  std::uint8_t m_ucMultithreadingLevels;
  std::uint8_t m_ucPreferredLimit = 0;
  std::uint8_t m_ucInWindow = 0;
  std::atomic<std::uint8_t> m_bShuttingDown{0};
  std::atomic<std::uint8_t> m_bLevelPaused{0};
  std::atomic<std::uint8_t> m_bSweepInProgress{0};
  std::uint8_t m_ucLeadingForcingCount = 0;
  std::uint8_t m_ucPreferredCount;
  std::set<std::uint8_t> m_WaitedSlots;
  std::mutex m_DoneMutex;
  std::condition_variable m_DoneChanged;
  TSchedulerSlot m_Slots[kSchedulerSlots];
};

// Starts the worker of slot (the move that made child) and returns its
// thread, or null when no worker was started.
TPooledTask* StartWorkerThread(TSchedulerLevel* level, TChessboard* child, std::uint8_t slot, std::uint8_t count);
// The slot's result, or pending when the slice ended before the worker did.
TSlotAnswer WaitForWorker(TSchedulerLevel* level, std::uint8_t slot);
// For tests: the node's wait on a running worker looks at its level every
// this many milliseconds; -1 restores the default.
void SetSchedulerWaitStepForTesting(int ms);
// Waits until the slot is done and returns the bound its worker left.
std::uint16_t WaitForWorkerResult(TSchedulerLevel* level, std::uint8_t slot);
// One step lower: time-critical 15 -> highest 2 -> above normal 1 -> normal
// 0 -> below normal -1 -> lowest -2 -> idle -15.
std::int32_t MapThreadPriority(std::int32_t priority);
// The worker thread; the argument is its start record.
void SchedulerWorkerThreadProc(void* startRecord);

// Opens the node's scheduler level and registers it in the node's context
// under the node's plies (the destructor takes it out again); null when the
// thread already has its most levels open. flagged is the number of moves
// the White candidate filter marked.
std::unique_ptr<TSchedulerLevel> OpenSchedulerLevel(TChessboard* node, std::uint8_t flagged);
