/*
 * Lets a node of the mate search try its moves on parallel threads, with time slices deciding
 * which worker runs. OpenSchedulerLevel registers a level under its node's plies,
 * StartWorkerThread fills slots with cloned boards, PickFinishedSlot chooses a slot and
 * WaitForWorker lets it run until it answers or its slice is spent, when the caller gets Pending
 * and can pick again. A pause spreads from a slot to the level its worker opened, and on to that
 * level's slots. Starts and pauses share g_LevelStartStopLock; m_csLevel guards one level's
 * bookkeeping. Destroying a level tells its workers to leave and waits for their threads before
 * freeing their boards.
 */
#include "search/scheduler_level.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>

#include "board/search_state_lists.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "platform/memory_status.h"
#include "platform/processors.h"
#include "problem/chess_problem.h"
#include "search/find_mate.h"
#include "search/find_mate_hand_off.h"
#include "search/level_worker_work.h"
#include "search/solve_counters.h"
#include "search/solve_state.h"

// Must be re-entrant: SetLevelPaused holds it while calling SetSlotPaused, which takes it again
// and may call SetLevelPaused on a deeper level.
TCriticalSection g_LevelStartStopLock{2000};
std::atomic<std::int32_t> g_RunningLevelWorkers{0};
// Zero means not computed yet; StartWorkerThread fills it in on first use.
std::atomic<std::uint32_t> g_MaxLevelWorkers{0};

namespace {

constexpr std::size_t kMinWorkerStack = std::size_t{1} << 20;
constexpr std::size_t kStackPerPly = 2048;
// The time-slice table, deepest scheduler level first: main slice m,
// later-slot slice f and leading factor e, in seconds.
struct TSliceRow {
  int m, f, e;
};
// The row index is the number of scheduler levels still below the node's own. A later-slot slice
// of 0 stands for 300 ms and -1 for 100 ms, as WaitForWorker converts them.
constexpr TSliceRow kSliceRows[9] = {{3, -1, 10}, {5, 0, 7},  {11, 1, 3},  {17, 2, 2}, {21, 3, 2},
                                     {25, 5, 2},  {35, 8, 2}, {55, 13, 2}, {83, 21, 2}};
constexpr std::uint32_t kProcessorFactor = 4;

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The step in which a node looks whether its level was paused or its slice
// is used up; a worker's end wakes it at once.
constexpr int kRunningSlotStepMs = 10;
std::atomic<int> g_RunningSlotStepMs{kRunningSlotStepMs};

// In the pause word 0 means run, 1 means paused and 2 or more means leave for good.
std::uint16_t PauseWord(const TChessboard* b) { return LoadPauseWord(b->m_pSearchContext->m_State.m_Plain); }

// The stop test of a context: told to leave, a stop aimed at its thread, or
// a manual request aimed at it for a line above this board.
bool StopTest(const TChessboard* b) {
  if (PauseWord(b) >= 2) return true;
  const TSolveState state = ConfirmedControlStateForThread(b);
  // With a request aimed at 12 plies, a board with 10 plies left stops, while one with 12 goes on.
  return state == TSolveState::Stop || (state == TSolveState::Request && b->m_usPliesLeft < RequestPlies(b));
}

// Handed over on the heap: the worker thread deletes it once read, or StartWorkerThread does if
// the thread cannot be started.
struct TWorkerStart {
  TSchedulerLevel* m_pLevel;
  std::uint8_t m_ucSlot;
  std::uint8_t m_ucCount;
};

// The context goes before the board it belongs to. The pointer is taken by reference and cleared,
// so a slot does not keep a dangling board and a second call does nothing.
void FreeWorkerBoard(TChessboard*& board) {
  if (board == nullptr) return;
  FreeSearchContext(board);
  delete board;
  board = nullptr;
}

}  // namespace

// The limit is the smaller of a fifth of the memory in MiB and four workers per processor, but at
// least 1. With 16 GiB and 8 processors that is min(3276, 32) = 32; with 64 MiB it is 12. A
// processor count of 0 is taken as 1.
std::uint32_t ComputeMaxLevelWorkers(std::uint64_t physicalMemoryBytes, unsigned logicalProcessors) {
  const std::uint64_t byMemory = (physicalMemoryBytes >> 20) * 20 / 100;
  const std::uint64_t byProcessors = std::uint64_t{kProcessorFactor} * std::max(1u, logicalProcessors);
  return static_cast<std::uint32_t>(std::max<std::uint64_t>(1, std::min(byMemory, byProcessors)));
}

void InitMaxLevelWorkers() {
  g_MaxLevelWorkers.store(ComputeMaxLevelWorkers(GetPhysicalMemoryBytes(), CountLogicalProcessors()));
}

// Moves a priority one step down the ladder 15, 2, 1, 0, -1, -2, -15. The lowest step maps to
// itself, and a value not on the ladder comes back unchanged.
std::int32_t MapThreadPriority(std::int32_t priority) {
  switch (priority) {
    case 15:
      return 2;
    case 2:
      return 1;
    case 1:
      return 0;
    case 0:
      return -1;
    case -1:
      return -2;
    case -2:
    case -15:
      return -15;
    default:
      return priority;
  }
}

TSchedulerLevel::TSchedulerLevel(TChessboard* node, TSchedulerLevel* parent, std::uint8_t preferredCount)
    : m_pNode(node),
      m_pParent(parent),
      m_usPlies(node->m_usPliesLeft),
      m_usRootPlies(node->m_usRootPlies),
      m_ucSchedulerLevels(ProblemOf(node) != nullptr ? ProblemOf(node)->m_nSchedulerLevels : 0),
      m_ucMultithreadingLevels(ProblemOf(node) != nullptr ? ProblemOf(node)->m_nMultithreadingLevels : 0),
      m_ucPreferredCount(preferredCount) {
  // The depth of the node below the root, in plies. With 2 multithreading and 3 scheduler levels
  // the window covers depths 3 to 8. Outside it PickFinishedSlot does not decline, even when the
  // caller allows it.
  const int d = m_usRootPlies - m_usPlies;
  const int mt = m_ucMultithreadingLevels, sl = m_ucSchedulerLevels;
  m_ucInWindow = 2 * mt - 2 < d && d <= 2 * mt + 2 * sl - 2 ? 1 : 0;
  if (m_pParent != nullptr) m_pParent->AddChildLevel(this);
}

TSchedulerLevel::TSchedulerLevel(TChessboard* node, TSchedulerLevel* parent, std::uint8_t preferredCount,
                                 std::uint8_t preferredLimit)
    : TSchedulerLevel(node, parent, preferredCount) {
  m_ucPreferredLimit = preferredLimit;
  // Set by hand, because OpenSchedulerLevel uses this constructor for nodes deeper than the
  // window, where the depth test has just given 0.
  m_ucInWindow = 1;
}

TSchedulerLevel::~TSchedulerLevel() {
  // The order matters: first the flag that refuses new workers, then the registry entry, so that a
  // pause from above no longer finds this level, then a wait for a sweep under way. Only after the
  // threads have ended may their boards be freed, since the workers search on them.
  m_bShuttingDown.store(1);
  {
    TSearchStateLists& lists = *m_pNode->m_pSearchContext->m_State.m_pLists;
    std::lock_guard lock(lists.m_csSearchState);
    auto it = lists.m_MultithreadingLevels.find(m_usPlies);
    // Another level may have been registered for the same plies since; its entry must stay.
    if (it != lists.m_MultithreadingLevels.end() && it->second == this) lists.m_MultithreadingLevels.erase(it);
  }
  while (m_bSweepInProgress.load() != 0) std::this_thread::yield();
  StopAllWorkers();
  for (TSchedulerSlot& slot : m_Slots) {
    slot.m_hThread.Close();
    if (slot.m_pWorkerBoard != nullptr)
      ReportEngineProgress(nullptr, slot.m_pWorkerBoard->m_pSearchContext->m_pNodeStack);
    FreeWorkerBoard(slot.m_pWorkerBoard);
  }
  if (m_pParent != nullptr) m_pParent->RemoveChildLevel(this);
}

void TSchedulerLevel::AddChildLevel(TSchedulerLevel* child) {
  std::lock_guard lock(m_csChildren);
  m_Children.insert(child);
}

void TSchedulerLevel::RemoveChildLevel(TSchedulerLevel* child) {
  std::lock_guard lock(m_csChildren);
  m_Children.erase(child);
}

void TSchedulerLevel::StopAllWorkers() {
  m_bShuttingDown.store(1);
  // Every worker is told to leave first, then each is waited for: the
  // nodes below them give up their own levels as they unwind.
  for (TSchedulerSlot& slot : m_Slots)
    if (slot.m_pWorkerNode != nullptr) StorePauseByte(slot.m_pWorkerNode->m_pSearchContext->m_State.m_Plain, 2);
  for (TSchedulerSlot& slot : m_Slots) slot.m_hThread.Close();
}

// A paused worker still counts as running; it has started and has not yet answered.
bool TSchedulerLevel::IsSlotRunning(int slot) const {
  const TSchedulerSlot& s = m_Slots[slot];
  return s.m_bNotStarted.load() == 0 && s.m_bDone.load() == 0;
}

bool TSchedulerLevel::AnyRunningUnpaused(int except) const {
  const int count = m_ucSlotCount.load();
  for (int i = 0; i < count; ++i)
    if (i != except && IsSlotRunning(i) && m_Slots[i].m_bPaused.load() == 0) return true;
  return false;
}

// Looks at the whole slot array, not just the slots counted so far, and gives -1 if no worker is
// under way.
int TSchedulerLevel::FindRunningSlot() const {
  for (int i = 0; i < kSchedulerSlots; ++i)
    if (IsSlotRunning(i)) return i;
  return -1;
}

bool TSchedulerLevel::ShouldStop() const { return m_bShuttingDown.load() != 0 || StopTest(m_pNode); }

// Besides a stop at the node itself, an order aimed at the worker alone must also end the wait, or
// the node would sit out a pause for a worker that is leaving.
bool TSchedulerLevel::ShouldWakeForSlot(int slot) const {
  const TChessboard* worker = m_Slots[slot].m_pWorkerNode;
  return (worker != nullptr && StopTest(worker)) || StopTest(m_pNode);
}

// Walks up through the ancestors and lets the first running slot speak for each level: if it is
// paused, this level is not on the running line. An ancestor without a running slot does not
// block.
bool TSchedulerLevel::IsOnRunningLine() const {
  for (const TSchedulerLevel* level = m_pParent; level != nullptr; level = level->m_pParent) {
    const int count = level->m_ucSlotCount.load();
    for (int i = 0; i < count; ++i) {
      if (!level->IsSlotRunning(i)) continue;
      if (level->m_Slots[i].m_bPaused.load() != 0) return false;
      break;
    }
  }
  return true;
}

int TSchedulerLevel::TimeSliceSeconds(int slot) const {
  // The node's place within the scheduler levels. With 2 multithreading and 3 scheduler levels,
  // depth 8 gives k = 3 and row 0 (main slice 3 s), and depth 4 gives k = 1 and row 2 (11 s).
  const int k = (m_usRootPlies - m_usPlies - 2 * m_ucMultithreadingLevels + 2) >> 1;
  const int row = m_ucSchedulerLevels - k;
  int m, f, e;
  // Outside the table fixed slices apply; slots from the preferred limit on drop to 100 ms as soon
  // as more than one worker is under way.
  if (k > m_ucSchedulerLevels || row < 0 || row > 8) {
    m = 6;
    e = 1;
    f = slot >= m_ucPreferredLimit && m_ucRunning.load() > 1 ? -1 : 2;
  } else {
    m = kSliceRows[row].m;
    f = kSliceRows[row].f;
    e = kSliceRows[row].e;
  }
  bool earlierRuns = false;
  for (int i = 0; i < slot && !earlierRuns; ++i) earlierRuns = IsSlotRunning(i);
  // The full main slice goes to a worker that is alone or has no running slot before it.
  if (m_ucRunning.load() <= 1 || slot == 0 || !earlierRuns) return m;
  if (slot >= m_ucLeadingForcingCount && slot >= m_ucPreferredCount) return f;
  // Leading and preferred slots get more than the others: row 3 gives them 2 * 2 = 4 s against 2
  // s. Where the later-slot slice is 0 or -1 the factor is not used, and they get 2 s or 1 s
  // instead.
  return f > 0 ? e * f : f == 0 ? 2 : 1;
}

// Also returns slots that are still running, despite its name. A slot that was waited for and has
// since finished comes first; otherwise it is the running slot whose turn is next. NO_SLOT means
// nothing is running or, if the caller allows declining, that every running worker has had its
// share.
std::uint16_t TSchedulerLevel::PickFinishedSlot(bool mayDecline) {
  std::lock_guard lock(m_csLevel);
  for (auto it = m_WaitedSlots.begin(); it != m_WaitedSlots.end(); ++it)
    if (m_Slots[*it].m_bDone.load() != 0) {
      const std::uint16_t slot = *it;
      m_WaitedSlots.erase(it);
      return slot;
    }
  const int count = m_ucSlotCount.load();
  if (mayDecline && m_ucInWindow != 0) {
    if (m_ucRunning.load() == 0) return NO_SLOT;
    // Weights count tenths of a second. With a main slice of 11 s the level declines once even the
    // least served running worker has reached 110.
    std::uint32_t least = std::numeric_limits<std::uint32_t>::max();
    for (int i = 0; i < count; ++i)
      if (IsSlotRunning(i)) least = std::min(least, m_Slots[i].m_uWeight.load());
    const int k = (m_usRootPlies - m_usPlies - 2 * m_ucMultithreadingLevels + 2) >> 1;
    const int row = m_ucSchedulerLevels - k;
    const int m = k > m_ucSchedulerLevels || row < 0 || row > 8 ? 6 : kSliceRows[row].m;
    if (least >= static_cast<std::uint32_t>(m * 10)) return NO_SLOT;
  }
  int pick = -1;
  for (int i = 0; i < count; ++i) {
    if (!IsSlotRunning(i)) continue;
    if (pick < 0) {
      pick = i;
      continue;
    }
    // An earlier slot keeps its turn until its weight exceeds the next one's by this factor, which
    // grows with the distance between them. Slot 0 at 110 yields to an ordinary slot 1 at 20, as
    // 110 > 20 * 5, but not to one at 30. The scan ends at the first slot that fails to take over.
    const std::uint32_t factor = i < m_ucLeadingForcingCount || i < m_ucPreferredCount
                                     ? static_cast<std::uint32_t>(i - pick + 2)
                                     : static_cast<std::uint32_t>(i - pick + 4);
    if (m_Slots[pick].m_uWeight.load() > m_Slots[i].m_uWeight.load() * factor)
      pick = i;
    else
      break;
  }
  return pick < 0 ? NO_SLOT : static_cast<std::uint16_t>(pick);
}

// Returns true only if the slot was actually resumed. A plain resume is refused while another slot
// of the level runs unpaused, which keeps one worker running at a time. The nested form serves a
// pause of the whole level, whose end must bring back the earlier state.
bool TSchedulerLevel::SetSlotPaused(int slot, bool pause, bool nested) {
  std::lock_guard outer(g_LevelStartStopLock);
  TSchedulerSlot& s = m_Slots[slot];
  if (s.m_bDone.load() != 0 || s.m_pWorkerNode == nullptr) return false;
  TSearchStatePlain& worker = s.m_pWorkerNode->m_pSearchContext->m_State.m_Plain;
  bool resumed = false;
  {
    std::lock_guard lock(m_csLevel);
    if (nested) {
      if (pause) {
        // Remembered so that a slot that was already waiting for its turn does not start running
        // when the level is resumed.
        s.m_bSavedPaused = s.m_bPaused.load();
        s.m_bPaused.store(1);
      } else {
        const bool paused = s.m_bSavedPaused != 0 || AnyRunningUnpaused(slot);
        s.m_bPaused.store(paused ? 1 : 0);
        resumed = !paused;
      }
      // Left alone during shutdown, because StopAllWorkers uses the same byte for its order to
      // leave.
      if (m_bShuttingDown.load() == 0) StorePauseByte(worker, s.m_bPaused.load() != 0 ? 1 : 0);
    } else if (pause) {
      s.m_bPaused.store(1);
      StorePauseByte(worker, 1);
    } else if (!AnyRunningUnpaused(slot)) {
      s.m_bPaused.store(0);
      StorePauseByte(worker, 0);
      resumed = true;
    }
  }
  if (m_bShuttingDown.load() != 0) return resumed;
  // The level the worker's own search opened follows the worker. Held
  // under the worker's registry lock, so that the level cannot be destroyed
  // meanwhile (its destructor first takes the entry out under that lock).
  TSearchStateLists& lists = *s.m_pWorkerNode->m_pSearchContext->m_State.m_pLists;
  std::lock_guard registry(lists.m_csSearchState);
  // Plies left shrink with depth, so the level below is the entry with the next smaller key. From
  // 20, with entries at 20, 16 and 12, lower_bound finds 20 and the step back gives 16. If there
  // is no smaller key, the worker has opened no level below this one.
  auto it = lists.m_MultithreadingLevels.lower_bound(m_usPlies);
  if (it != lists.m_MultithreadingLevels.begin()) {
    --it;
    static_cast<TSchedulerLevel*>(it->second)->SetLevelPaused(s.m_bPaused.load() != 0);
  }
  return resumed;
}

// Repeating the current state changes nothing and returns false, so a saved slot state is not
// overwritten by a second pause.
bool TSchedulerLevel::SetLevelPaused(bool pause) {
  std::lock_guard outer(g_LevelStartStopLock);
  if ((m_bLevelPaused.load() != 0) == pause) return false;
  m_bSweepInProgress.store(1);
  // Raised before the slots are swept and, on resuming, cleared after them, so the flag covers the
  // whole sweep.
  if (pause) m_bLevelPaused.store(1);
  const int count = m_ucSlotCount.load();
  for (int i = 0; i < count; ++i) {
    if (IsSlotRunning(i)) {
      // On resuming, the first slot that runs again ends the sweep; the others stay paused until
      // their turn.
      if (SetSlotPaused(i, pause, true) && !pause) break;
    } else if (m_Slots[i].m_pWorkerNode != nullptr && m_Slots[i].m_bDone.load() == 0) {
      StorePauseByte(m_Slots[i].m_pWorkerNode->m_pSearchContext->m_State.m_Plain, pause ? 1 : 0);
    }
  }
  if (!pause) m_bLevelPaused.store(0);
  m_bSweepInProgress.store(0);
  return true;
}

void TSchedulerLevel::PauseAllRunning() {
  std::lock_guard outer(g_LevelStartStopLock);
  const int count = m_ucSlotCount.load();
  for (int i = 0; i < count; ++i)
    if (IsSlotRunning(i) && m_Slots[i].m_bPaused.load() == 0) SetSlotPaused(i, true);
}

TChessboard* TSchedulerLevel::MakeWorkerBoard(TChessboard* owner, bool) {
  // Gives null when memory or the context clone fails, which StartWorkerThread passes on as no
  // worker started.
  auto* board = new (std::nothrow) TChessboard(*owner);
  if (board == nullptr) return nullptr;
  // The copy still points to the owner's context; cleared so that a failed clone does not leave
  // the new board tied to it.
  board->m_pSearchContext = nullptr;
  try {
    board->m_pSearchContext = CloneSearchContext(m_pNode->m_pSearchContext, board);
    // The progress display shows the worker under the thread it works for.
    board->m_pSearchContext->m_pParentContext = m_pNode->m_pSearchContext;
  } catch (const std::exception&) {
    delete board;
    return nullptr;
  }
  // A worker starts running unless the level says otherwise.
  StorePauseByte(board->m_pSearchContext->m_State.m_Plain, 0);
  return board;
}

// A null result means the move has no worker: the limit is reached, the slot was already used, the
// search is stopping, or memory or a thread was lacking. The thread returned belongs to the slot.
TPooledTask* StartWorkerThread(TSchedulerLevel* level, TChessboard* child, std::uint8_t slot, std::uint8_t count) {
  if (g_MaxLevelWorkers.load() == 0) InitMaxLevelWorkers();
  if (g_RunningLevelWorkers.load() >= static_cast<std::int32_t>(g_MaxLevelWorkers.load())) return nullptr;
  TSchedulerSlot& s = level->m_Slots[slot];
  if (s.m_bNotStarted.load() == 0) return nullptr;  // a move has one worker at most
  // The clone is the longest step of a start, and the node's own thread is
  // the only one that changes what it copies beyond the pause word: it is
  // made before the lock that every level's starts and pauses share.
  TChessboard* board = level->MakeWorkerBoard(level->m_pNode, slot == 0);
  if (board == nullptr) return nullptr;
  for (;;) {
    std::unique_lock lock(g_LevelStartStopLock);
    if (level->m_bShuttingDown.load() != 0) {
      FreeWorkerBoard(board);
      return nullptr;
    }
    // The lock is given up before each sleep here and below, since a resume needs the same lock to
    // end the pause being waited for.
    if (level->m_bSweepInProgress.load() != 0) {
      lock.unlock();
      SleepMs(1);
      continue;
    }
    if (PauseWord(child) != 0 || level->m_bLevelPaused.load() != 0) {
      if (PauseWord(child) >= 2 || StopTest(child)) {
        FreeWorkerBoard(board);
        return nullptr;
      }
      lock.unlock();
      SleepMs(10);
      continue;
    }
    // Extends the run of leading slots when this move gives double check or a check by a piece
    // other than the one moved. The run has no gaps: with such checks in slots 0, 1 and 3 but not
    // in 2, the count stays at 2. These slots get longer slices and a smaller factor in
    // PickFinishedSlot.
    if (slot == level->m_ucLeadingForcingCount && child->m_cBlackKingChecker != CHECKER_NONE &&
        (child->m_cBlackKingChecker == CHECKER_DOUBLE || child->m_cBlackKingChecker != child->m_LastMove.m_ucTo))
      ++level->m_ucLeadingForcingCount;
    TSearchContext* clone = board->m_pSearchContext;
    TChessboard* workerNode = &clone->m_pNodeStack[child->m_usPliesLeft + 1];
    *workerNode = *child;
    // Must follow the copy, which brought along the child's own context pointer.
    workerNode->m_pSearchContext = clone;
    s.m_pWorkerBoard = board;
    s.m_pWorkerNode = workerNode;
    s.m_pCallerBoard = child;
    auto* start = new (std::nothrow) TWorkerStart{level, slot, count};
    if (start == nullptr) {
      s.m_pWorkerNode = nullptr;
      FreeWorkerBoard(s.m_pWorkerBoard);
      return nullptr;
    }
    // Everything the worker reads or counts down is set before its thread starts; a quick worker
    // could otherwise finish before it had been counted. If the start fails, the counters and the
    // slot are put back.
    level->m_ucRunning.fetch_add(1);
    g_RunningLevelWorkers.fetch_add(1);
    level->m_ucSlotCount.store(std::max(level->m_ucSlotCount.load(), count));
    s.m_bNotStarted.store(0);
    // The minimum of 1 MiB holds up to 512 root plies; 600 plies give 1,228,800 bytes.
    const std::size_t stack = std::max(kMinWorkerStack, static_cast<std::size_t>(child->m_usRootPlies) * kStackPerPly);
    if (!s.m_hThread.Start(SchedulerWorkerThreadProc, start, stack)) {
      s.m_bNotStarted.store(1);
      level->m_ucRunning.fetch_sub(1);
      g_RunningLevelWorkers.fetch_sub(1);
      delete start;
      s.m_pWorkerNode = nullptr;
      FreeWorkerBoard(s.m_pWorkerBoard);
      return nullptr;
    }
    return &s.m_hThread;
  }
}

void SchedulerWorkerThreadProc(void* startRecord) {
  auto* start = static_cast<TWorkerStart*>(startRecord);
  TSchedulerLevel* level = start->m_pLevel;
  const std::uint8_t slot = start->m_ucSlot;
  delete start;
  TSchedulerSlot& s = level->m_Slots[slot];
  TChessboard* node = s.m_pWorkerNode;
  TSearchState& state = node->m_pSearchContext->m_State;
  TChessboard* top = node;
  while (top->m_pParent != nullptr) top = top->m_pParent;
  // The cloned state must name the root of the worker's own chain of boards, found by following
  // the parents upwards.
  state->m_Line.m_pRootNode = top;

  TNodeResult result = TNodeResult::NoMate;
  const TLevelWorkerStart work = StartLevelWorkerWork(node->m_pSearchContext);
  try {
    // Handed over as the search ends, before the level learns that it is done.
    const TPositionBatch batch(node->m_pSearchContext);
    const TChessboard* b = level->m_pNode;
    // As the node's own serial search: not while the king is held strictly on the edge.
    const bool strictEdge = (b->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE) != 0 && IsKingMoveStrict(StateOf(b));
    const bool edgeFirst = level->m_pEdgeFirstSearch != nullptr && node->m_usPliesLeft >= 17 &&
                           node->m_usRootPlies - node->m_usPliesLeft <= 9 && node->m_ucSearchMode < 2 && !strictEdge &&
                           b->EdgeDistanceOfBlackKing() == 0 && ShouldTryKingOnEdgeFirstBlack(node);
    if (edgeFirst)
      result = level->m_pEdgeFirstSearch(node);
    else if (level->m_pPlainSearch != nullptr)
      result = level->m_pPlainSearch(node);
    else
      result = FindMateBlackToMove<0, false>(node);
  } catch (...) {
    // Kept for the thread that waits: WaitForWorker throws it again there when it collects the
    // answer.
    s.m_pException = std::current_exception();
    result = TNodeResult::Doubtful;
  }
  // A search that a manual request or a stop cut short proved nothing: its
  // "no mate" must not make the node's verdict certain.
  if (result != TNodeResult::Mate && ConfirmedControlStateForThread(node) >= TSolveState::Request)
    result = TNodeResult::Doubtful;
  HandLevelWorkerWorkOver(node->m_pSearchContext, work);
  s.m_Result.store(result);
  if (result == TNodeResult::Mate) {
    // Stored as slot + 1, because 0 means no mate yet. The exchange succeeds just once, so the
    // first worker to find a mate keeps the entry.
    std::uint8_t none = 0;
    level->m_ucMatingSlot.compare_exchange_strong(none, static_cast<std::uint8_t>(slot + 1));
  }
  {
    std::lock_guard lock(level->m_csLevel);
    // The result and the bound must be in place before the done flag, since waiting threads read
    // them as soon as they see it. The flag and the running count change under one lock, so
    // PickFinishedSlot sees them agree.
    s.m_usBound.store(state->m_Line.m_usPlyMaxValues[node->m_usPliesLeft]);
    s.m_bDone.store(1);
    level->m_ucRunning.fetch_sub(1);
    g_RunningLevelWorkers.fetch_sub(1);
  }
  // The level outlives this: its destructor waits for every worker's thread.
  level->NotifyDone();
}

// May return without an answer when the time is up; the caller has to test the done flag again.
void TSchedulerLevel::WaitForDone(const TSchedulerSlot& slot, int ms) {
  std::unique_lock lock(m_DoneMutex);
  m_DoneChanged.wait_for(lock, std::chrono::milliseconds(ms), [&] { return slot.m_bDone.load() != 0; });
}

// The worker sets its done flag without this mutex. Passing through it once makes sure that a
// waiter that has just found the flag unset is really asleep before the notification goes out, or
// it would miss it and sleep its full step.
void TSchedulerLevel::NotifyDone() {
  { std::lock_guard lock(m_DoneMutex); }
  m_DoneChanged.notify_all();
}

// Gives the slot one slice and returns its answer, or Pending if the slice ran out or a stop came.
// After Pending the slot stays among the waited ones, which is how PickFinishedSlot later finds it
// finished.
TSlotAnswer WaitForWorker(TSchedulerLevel* level, std::uint8_t slot) {
  TSchedulerSlot& s = level->m_Slots[slot];
  const auto collect = [&]() -> TSlotAnswer {
    // The worker has answered: its thread parks now, for the level's next
    // move to take, rather than when the level ends. Else a level held a
    // thread for every move it started, and the pool ran dry of them.
    s.m_hThread.Close();
    {
      std::lock_guard lock(level->m_csLevel);
      level->m_WaitedSlots.erase(slot);
    }
    // An answer hands control back to the node, so the other workers must not go on until one is
    // picked again.
    if (level->AnyRunningUnpaused()) level->PauseAllRunning();
    if (s.m_pException) std::rethrow_exception(s.m_pException);
    return SlotAnswerOf(s.m_Result.load());
  };
  if (s.m_bDone.load() != 0) return collect();
  {
    std::lock_guard lock(level->m_csLevel);
    level->m_WaitedSlots.insert(slot);
  }
  const auto levelPaused = [&] { return level->m_bLevelPaused.load() != 0 || PauseWord(level->m_pNode) == 1; };
  for (;;) {
    while (levelPaused() && !level->ShouldWakeForSlot(slot)) SleepMs(10);
    if (level->ShouldStop()) return TSlotAnswer::Pending;
    const int c = level->TimeSliceSeconds(slot);
    if (s.m_bPaused.load() != 0) {
      // The others are paused first, as SetSlotPaused refuses to resume this slot while one of
      // them runs. The pause test is then repeated under the lock, since the level may have been
      // paused meanwhile.
      if (level->AnyRunningUnpaused(slot)) level->PauseAllRunning();
      std::unique_lock lock(g_LevelStartStopLock);
      if (levelPaused() && !level->ShouldWakeForSlot(slot)) continue;
      level->SetSlotPaused(slot, false);
    }
    const int slice = c > 0 ? c * 1000 : c == 0 ? 300 : 100;
    // Only the time during which the level ran counts against the slice.
    int used = 0;
    std::chrono::microseconds ran{0};
    while (s.m_bDone.load() == 0) {
      if (level->ShouldStop()) return TSlotAnswer::Pending;
      if (levelPaused()) {
        if (level->ShouldWakeForSlot(slot)) return TSlotAnswer::Pending;
        SleepMs(10);
        continue;
      }
      // Ends up to 30 ms early: a 100 ms slice is over once 70 ms have been used.
      if (used + 30 >= slice) {
        level->SetSlotPaused(slot, true);
        // Charged in tenths of a second, the unit PickFinishedSlot compares: a 5 s slice adds 50,
        // 300 ms adds 3 and 100 ms adds 1.
        s.m_uWeight.fetch_add(c > 0 ? static_cast<std::uint32_t>(c) * 10 : c == 0 ? 3 : 1);
        // The worker may have finished while it was being paused; its answer is then collected
        // instead of reporting Pending.
        if (s.m_bDone.load() != 0) break;
        level->PauseAllRunning();
        return TSlotAnswer::Pending;
      }
      // Short steps, cut short when the worker ends: most moves end long
      // before a slice does, and the node goes on as soon as its worker has
      // answered. The slice counts the time waited, as the clock gives it.
      const auto before = std::chrono::steady_clock::now();
      level->WaitForDone(s, g_RunningSlotStepMs.load(std::memory_order_relaxed));
      ran += std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before);
      // Converted from the running sum, so waits shorter than a millisecond still add up: four of
      // 500 microseconds count as 2 ms.
      used = static_cast<int>(ran.count() / 1000);
    }
    return collect();
  }
}

// A negative value brings back the default step.
void SetSchedulerWaitStepForTesting(int ms) { g_RunningSlotStepMs.store(ms < 0 ? kRunningSlotStepMs : ms); }

// Waits without looking at stops, pauses or slices, so the slot must hold a started worker that is
// able to finish; otherwise the loop does not end.
std::uint16_t WaitForWorkerResult(TSchedulerLevel* level, std::uint8_t slot) {
  TSchedulerSlot& s = level->m_Slots[slot];
  while (s.m_bDone.load() == 0) std::this_thread::yield();
  return s.m_usBound.load();
}

// Returns null when this thread's registry already holds its maximum of levels. The caller owns
// the level; the registry keeps a bare pointer, which the level's destructor takes out.
std::unique_ptr<TSchedulerLevel> OpenSchedulerLevel(TChessboard* node, std::uint8_t flagged) {
  TSearchState& state = node->m_pSearchContext->m_State;
  TSearchStateLists& lists = *state.m_pLists;
  TSchedulerLevel* parent = nullptr;
  {
    std::lock_guard lock(lists.m_csSearchState);
    if (lists.m_MultithreadingLevels.size() >= static_cast<std::size_t>(kMaxSchedulerLevelsPerThread)) return nullptr;
    parent = static_cast<TSchedulerLevel*>(FindMultithreadingLevel(state, node->m_usPliesLeft));
  }
  const TChessProblem* problem = ProblemOf(node);
  const int mt = problem != nullptr ? problem->m_nMultithreadingLevels : 0;
  const int sl = problem != nullptr ? problem->m_nSchedulerLevels : 0;
  const int d = node->m_usRootPlies - node->m_usPliesLeft;
  // With 2 multithreading and 3 scheduler levels, nodes at depth 9 or more get the form with a
  // preferred limit, here equal to the preferred count.
  auto level = d > 2 * (mt + sl) - 2 ? std::make_unique<TSchedulerLevel>(node, parent, flagged, flagged)
                                     : std::make_unique<TSchedulerLevel>(node, parent, flagged);
  std::lock_guard lock(lists.m_csSearchState);
  lists.m_MultithreadingLevels[node->m_usPliesLeft] = level.get();
  return level;
}
