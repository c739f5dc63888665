/*
 * Carries progress from the solving threads to the window. An engine thread calls
 * OnEngineProgress, which filters the report by problem, followed thread and time, copies the
 * search state into the shared panel under its lock and sets a repaint flag. A timer on the GUI
 * side takes that flag and invalidates the panel or the whole window, so engine threads never
 * request a repaint themselves. Thread numbers live in a separate map with its own lock. A new
 * solve has to clear the map and the snapshot, or old numbers and lines would carry over.
 */
#include "gui/progress_report.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <map>
#include <mutex>

#include "board/chessboard.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/result_texts.h"
#include "gui/status_text.h"
#include "gui/thread_numbers.h"
#include "gui/window_state.h"
#include "platform/ticks.h"
#include "problem/chess_problem.h"
#include "register/aggregated_temporary_register.h"
#include "search/progress_line.h"
#include "search/progress_snapshot.h"

namespace {

// The timer is a child of the main window and is deleted with it. QPointer then turns null by
// itself, so later start and stop calls do not touch a dead object.
QPointer<QTimer>& RepaintTimer() {
  static QPointer<QTimer> timer;
  return timer;
}

// The thread numbers of the solves the panel has shown, by problem number.
std::mutex& ThreadNumbersLock() {
  static std::mutex lock;
  return lock;
}
std::map<std::int32_t, TThreadNumbers>& ThreadNumbersByProblem() {
  static std::map<std::int32_t, TThreadNumbers> numbers;
  return numbers;
}

// A thread that ends is dropped from every problem's numbers: its key, the
// address of a node stack, may come back for another thread.
void ForgetThread(const void* key) {
  std::lock_guard<std::mutex> guard(ThreadNumbersLock());
  for (auto& [id, numbers] : ThreadNumbersByProblem()) numbers.Forget(key);
}

struct TNumberedReport {
  std::int32_t m_nNumber;
  bool m_bSingle;
};

TNumberedReport NumberThread(const TChessProblem* problem, const TProgressOrigin& origin) {
  const int levels = problem->m_nMultithreadingLevels;
  const int workers = origin.m_nWorkersPerLevel;
  int branching = workers;
  if (const TRootBoard* root = GetRootBoard(problem)) {
    // The previous thread count is used only from 2 up to one below the worker count, and only
    // when the root has more than one thread. With 8 workers a previous count of 4 gives 4, while
    // 1 or 8 leaves the branching at 8.
    const int previous = root->m_iPreviousThreadCount;
    if (root->m_usThreadCount > 1 && previous >= 2 && previous <= workers - 1) branching = previous;
  }
  const std::int32_t base = ThreadNumberBase(levels, workers, branching);
  std::lock_guard<std::mutex> guard(ThreadNumbersLock());
  // Indexing the map creates the problem's numbers at its first report. The lock covers the lookup
  // and the registration together, since several threads may report at once.
  const TThreadNumbers::TNumbered numbered =
      ThreadNumbersByProblem()[problem->m_nId].Register(origin.m_pThreadKey, origin.m_nSlotId, base, levels);
  return {numbered.m_nNumber, numbered.m_bSingle};
}

// The thread figure of a solve, shown with its scheduler levels and not in
// an analysis.
std::string ThreadsFigure(const TChessProblem* problem, const TProgressSnapshot& snapshot) {
  if (problem->m_nSchedulerLevels == 0 || problem->m_bDefenceAnalysis != 0 || snapshot.m_bPositionAnalysis) return {};
  const int rootThreads = GetThreadCount(problem);
  const TRootBoard* root = GetRootBoard(problem);
  // Without a root board the count is 0, which ThreadsFigureText takes as "not set".
  const int previous = root != nullptr ? root->m_iPreviousThreadCount : 0;
  return ThreadsFigureText(rootThreads, problem->m_nRootWorkersDone, problem->m_nMultithreadingLevels, previous,
                           snapshot.m_nRunningLevelWorkers);
}

// The hovered item of a refreshed line: the board shows the position after
// the item now in its place, or nothing once the line is shorter. True when
// the shown position changed. GUI thread.
bool FollowHoveredItem() {
  TProgressPanel& panel = ProgressPanel();
  if (panel.m_shHoveredItem < 0) return false;
  // The lock spans the size check and the access, because an engine thread could put in a shorter
  // list between the two.
  std::lock_guard<TCriticalSection> guard(GuiLocks().m_ProgressPanel);
  const auto index = static_cast<std::size_t>(panel.m_shHoveredItem);
  // The hover is kept by position in the line, not by move: after a refresh, index 4 means
  // whatever item is fifth now, and a line of four items ends the hover.
  if (index >= panel.m_vItems.size()) {
    panel.ClearHover();
    return true;
  }
  const TProgressItem& item = panel.m_vItems[index];
  // Equal squares mean the board already shows this position, so the caller need not repaint the
  // whole window.
  if (std::equal(std::begin(item.m_ucSquares), std::end(item.m_ucSquares), panel.m_aHoveredItemBoard.begin()))
    return false;
  panel.HoverItem(index);
  return true;
}

}  // namespace

// A null board announces that a thread has ended, and only then is threadKey used. Otherwise the
// call runs on the reporting thread, so the tests that reject most cheaply come before the search
// state is read.
void OnEngineProgress(TChessboard* board, const TChessboard* threadKey) {
  TProgressPanel& panel = ProgressPanel();
  if (board == nullptr) {
    ForgetThread(threadKey);
    return;
  }
  const TChessProblem* problem = ProblemOf(board);
  if (problem == nullptr || problem != panel.m_pReportingProblem.load(std::memory_order_acquire)) return;
  // Nothing moves behind the heuristics dialog.
  if (problem->m_bHeuristicsDialogOpen.load(std::memory_order_relaxed) != 0) return;
  const std::int32_t followed = panel.m_nFollowedThread.load(std::memory_order_relaxed);
  const std::uint64_t now = GetTickCount64();
  std::uint64_t last = panel.m_ullLastRefreshTick.load(std::memory_order_relaxed);
  // This early exit applies only when no thread is followed. A followed thread must get past it,
  // because its slot is recorded below even when no refresh is due.
  if (followed == -1 && now - last < PROGRESS_REFRESH_MS) return;
  const TProgressOrigin origin = ReadProgressOrigin(board);
  const bool atLineRoot = origin.m_bAtLineRoot;
  const std::int32_t slot = origin.m_nSlotId;
  bool single = false;
  // Reports from the root of a line or without a search context get no number. They may refresh
  // the panel while all threads are shown, but are dropped once one thread is followed.
  if (!atLineRoot && origin.m_bHasContext) {
    const TNumberedReport report = NumberThread(problem, origin);
    single = report.m_bSingle;
    if (followed != -1 && report.m_nNumber != followed) return;
  } else if (followed != -1) {
    return;  // a report without a thread number cannot be the followed thread's
  }
  if (followed != -1) panel.m_nFollowedThreadSlot.store(slot, std::memory_order_relaxed);
  // The time test is repeated for the followed thread, which skipped the one above.
  if (now - last < PROGRESS_REFRESH_MS) return;
  // One thread of many refreshes the snapshot; the root of a line does not
  // hold the others back.
  if (!atLineRoot && !panel.m_ullLastRefreshTick.compare_exchange_strong(last, now, std::memory_order_relaxed)) return;
  // The found text, register count, move table and snapshot are gathered before the panel lock is
  // taken, so a paint in progress does not have to wait for them.
  const std::string found = FoundSoFarText(problem->m_nId);
  const TAggregatedTemporaryChessboardRegister* reg = FindTemporaryRegister(problem);
  const std::uint32_t entries = reg != nullptr ? reg->GetElementsIn() : 0;
  const std::int32_t tablePly = panel.m_nTablePly.load(std::memory_order_relaxed);
  // The table is built only while a ply is selected for it; otherwise an empty one replaces the
  // old.
  TPlyMoveTable table = tablePly >= 0 ? TakePlyMoveTable(board, tablePly) : TPlyMoveTable{};
  TProgressSnapshot snapshot = TakeProgressSnapshot(board);
  {
    std::lock_guard<TCriticalSection> guard(GuiLocks().m_ProgressPanel);
    // Only the item list is moved out here. The thread figure and heuristic runs below still read
    // other fields of the same snapshot.
    panel.m_vItems = std::move(snapshot.m_vItems);
    panel.m_uiShownHeuristics = snapshot.m_uiHeuristics;
    panel.m_ucShownPass = snapshot.m_ucSearchMode;
    panel.m_ucShownRelaxCount = snapshot.m_ucRelaxCount;
    panel.m_sShownThreads = ThreadsFigure(problem, snapshot);
    panel.m_vShownHeuristicRuns = origin.m_bHasContext
                                      ? HeuristicRuns(snapshot.m_uiHeuristics, snapshot.m_ForcedMate, board)
                                      : std::vector<THeuristicRun>{};
    panel.m_Table = std::move(table);
    panel.m_bShownSafeMode = problem->m_bSafeMode;
    panel.m_uiShownRegisterEntries = entries;
    panel.m_fShownPercent = problem->m_fProgressPercent.load(std::memory_order_relaxed);
    panel.m_ullShownPositions = problem->m_nNodeCount.load(std::memory_order_relaxed);
    panel.m_sFoundSoFar = found;
    panel.m_bHasSnapshot = 1;
  }
  // DrawProgressPanel prefers the status message while that mode is on, so it has to be switched
  // off for the new snapshot to appear.
  SetStatusMessageMode(false);
  // The first numbered thread brings the thread selector: the whole window
  // is repainted then.
  // So does the move box of a hovered item, which stands beside the board.
  panel.m_bRepaintPending.store(single || tablePly >= 0 ? REPAINT_WINDOW : REPAINT_PANEL, std::memory_order_release);
}

// Discards the thread numbers of all problems and goes back to following no thread (-1), because a
// number chosen in the last solve may belong to a different thread in the next one.
void ResetProgressForNewSolve() {
  {
    std::lock_guard<std::mutex> guard(ThreadNumbersLock());
    ThreadNumbersByProblem().clear();
  }
  ProgressPanel().m_nFollowedThread.store(-1);
  ProgressPanel().m_nFollowedThreadSlot.store(-1, std::memory_order_relaxed);
  ClearProgressSnapshot();
}

void SetReportingProblem(const TChessProblem* problem) {
  TProgressPanel& panel = ProgressPanel();
  // Setting the same problem again keeps its snapshot. For a new one the exchange comes before the
  // clearing, so reports of the old problem that start after it are already turned away.
  if (panel.m_pReportingProblem.exchange(problem, std::memory_order_acq_rel) == problem) return;
  ClearProgressSnapshot();
}

void ClearProgressSnapshot() {
  TProgressPanel& panel = ProgressPanel();
  std::lock_guard<TCriticalSection> guard(GuiLocks().m_ProgressPanel);
  panel.m_vItems.clear();
  panel.m_uiShownHeuristics = 0;
  panel.m_vShownHeuristicRuns.clear();
  panel.m_sShownThreads.clear();
  panel.m_Table = TPlyMoveTable{};
  // With this flag at 0 the painter falls back to the status message, even while the problem is
  // still the reporting one.
  panel.m_bHasSnapshot = 0;
  panel.m_sFoundSoFar.clear();
  // A tick of 0 lies far enough back for the next report to refresh at once instead of waiting out
  // the interval.
  panel.m_ullLastRefreshTick.store(0, std::memory_order_relaxed);
}

void StartProgressRepaintTimer() {
  // A second call does nothing while a timer exists, and a call before the main window exists
  // creates none, so it must be made again later.
  if (RepaintTimer() || g_MainWindow == nullptr) return;
  auto* timer = new QTimer(g_MainWindow);
  timer->setInterval(static_cast<int>(PROGRESS_REFRESH_MS));
  QObject::connect(timer, &QTimer::timeout, timer, [] { RepaintProgressPanelIfRefreshed(); });
  timer->start();
  RepaintTimer() = timer;
}

void StopProgressRepaintTimer() {
  // The deletion waits for the event loop, so the timer may be stopped even from its own timeout.
  // Emptying the pointer right away lets a new timer be started before the old one is gone.
  if (RepaintTimer()) RepaintTimer()->deleteLater();
  RepaintTimer() = nullptr;
}

bool RepaintProgressPanelIfRefreshed() {
  TProgressPanel& panel = ProgressPanel();
  // The flag is taken and cleared in one step before any repaint is asked for. A report arriving
  // afterwards sets it again and is served at the next tick instead of being lost.
  std::uint8_t pending = panel.m_bRepaintPending.exchange(0, std::memory_order_acq_rel);
  if (pending == 0) return false;
  // A changed hover position alters the board as well, so a panel-only repaint would leave the old
  // position standing.
  if (FollowHoveredItem()) pending = REPAINT_WINDOW;
  const TRect& rect = panel.m_PanelRect;
  // While the panel has no width yet, the whole window is invalidated instead of an empty
  // rectangle.
  if (pending == REPAINT_PANEL && rect.right > rect.left)
    InvalidateClientRect(rect);
  else
    InvalidateMainWindow(false);
  return true;
}
