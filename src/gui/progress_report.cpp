#include "gui/progress_report.h"

#include <QPointer>
#include <QTimer>
#include <mutex>

#include "board/chessboard.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/result_texts.h"
#include "gui/status_text.h"
#include "gui/window_state.h"
#include "platform/ticks.h"
#include "problem/chess_problem.h"
#include "problem/search_progress_view.h"
#include "register/aggregated_temporary_register.h"
#include "search/progress_line.h"

namespace {

QPointer<QTimer>& RepaintTimer() {
  static QPointer<QTimer> timer;
  return timer;
}

}  // namespace

void OnEngineProgress(TChessboard* board, const TChessboard* threadKey) {
  // TODO(followed-thread rows): the numbers of the solving threads, forgotten
  // here when a thread ends (null board), and the thread the panel follows.
  (void)threadKey;
  if (board == nullptr) return;
  TProgressPanel& panel = ProgressPanel();
  const TChessProblem* problem = board->m_pProblem;
  if (problem == nullptr || problem != panel.m_pReportingProblem.load(std::memory_order_acquire)) return;
  const std::uint64_t now = GetTickCount64();
  std::uint64_t last = panel.m_ullLastRefreshTick.load(std::memory_order_relaxed);
  if (now - last < PROGRESS_REFRESH_MS) return;
  // One thread of many refreshes the snapshot.
  if (!panel.m_ullLastRefreshTick.compare_exchange_strong(last, now, std::memory_order_relaxed)) return;
  const std::string found = FoundSoFarText(problem->m_nId);
  const TAggregatedTemporaryChessboardRegister* reg = FindTemporaryRegister(problem);
  const std::uint32_t entries = reg != nullptr ? reg->GetElementsIn() : 0;
  {
    std::lock_guard<TCriticalSection> guard(g_ProgressPanelLock);
    BuildCurrentVariationItems(board, panel.m_vItems);
    panel.m_uiShownHeuristics = GetActiveHeuristicBits(board);
    panel.m_ucShownPass = board->m_ucSearchMode;
    panel.m_bShownSafeMode = problem->m_bSafeMode;
    panel.m_uiShownRegisterEntries = entries;
    panel.m_fShownPercent = problem->m_fProgressPercent.load(std::memory_order_relaxed);
    panel.m_ullShownPositions = problem->m_nNodeCount.load(std::memory_order_relaxed);
    panel.m_sFoundSoFar = found;
    panel.m_bHasSnapshot = 1;
  }
  SetStatusMessageMode(false);
  panel.m_bRepaintPending.store(1, std::memory_order_release);
}

void SetReportingProblem(const TChessProblem* problem) {
  TProgressPanel& panel = ProgressPanel();
  if (panel.m_pReportingProblem.exchange(problem, std::memory_order_acq_rel) == problem) return;
  ClearProgressSnapshot();
}

void ClearProgressSnapshot() {
  TProgressPanel& panel = ProgressPanel();
  std::lock_guard<TCriticalSection> guard(g_ProgressPanelLock);
  panel.m_vItems.clear();
  panel.m_uiShownHeuristics = 0;
  panel.m_bHasSnapshot = 0;
  panel.m_sFoundSoFar.clear();
  panel.m_ullLastRefreshTick.store(0, std::memory_order_relaxed);
}

void StartProgressRepaintTimer() {
  if (RepaintTimer() || g_MainWindow == nullptr) return;
  auto* timer = new QTimer(g_MainWindow);
  timer->setInterval(static_cast<int>(PROGRESS_REFRESH_MS));
  QObject::connect(timer, &QTimer::timeout, timer, [] { RepaintProgressPanelIfRefreshed(); });
  timer->start();
  RepaintTimer() = timer;
}

void StopProgressRepaintTimer() {
  if (RepaintTimer()) RepaintTimer()->deleteLater();
  RepaintTimer() = nullptr;
}

bool RepaintProgressPanelIfRefreshed() {
  TProgressPanel& panel = ProgressPanel();
  if (panel.m_bRepaintPending.exchange(0, std::memory_order_acq_rel) == 0) return false;
  const TRect& rect = panel.m_PanelRect;
  if (rect.right > rect.left)
    InvalidateClientRect(rect);
  else
    InvalidateMainWindow(false);
  return true;
}
