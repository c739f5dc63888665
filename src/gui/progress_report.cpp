#include "gui/progress_report.h"

#include <mutex>

#include "board/chessboard.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/window_state.h"
#include "platform/ticks.h"
#include "problem/search_progress_view.h"
#include "search/progress_line.h"

void OnEngineProgress(TChessboard* board, const TChessboard* threadKey) {
  // TODO(progress panel): the numbers of the solving threads, forgotten
  // here when a thread ends (null board), and the thread the panel follows.
  (void)threadKey;
  if (board == nullptr) return;
  TProgressPanel& panel = ProgressPanel();
  if (board->m_pProblem == nullptr || board->m_pProblem != panel.m_pReportingProblem.load(std::memory_order_acquire))
    return;
  const std::uint64_t now = GetTickCount64();
  std::uint64_t last = panel.m_ullLastRefreshTick.load(std::memory_order_relaxed);
  if (now - last < PROGRESS_REFRESH_MS) return;
  // One thread of many refreshes the snapshot.
  if (!panel.m_ullLastRefreshTick.compare_exchange_strong(last, now, std::memory_order_relaxed)) return;
  {
    std::lock_guard<TCriticalSection> guard(g_ProgressPanelLock);
    BuildCurrentVariationItems(board, panel.m_vItems);
    panel.m_uiShownHeuristics = GetActiveHeuristicBits(board);
  }
  InvalidateMainWindow(false);
}

void SetReportingProblem(const TChessProblem* problem) {
  TProgressPanel& panel = ProgressPanel();
  if (panel.m_pReportingProblem.exchange(problem, std::memory_order_acq_rel) == problem) return;
  std::lock_guard<TCriticalSection> guard(g_ProgressPanelLock);
  panel.m_vItems.clear();
  panel.m_uiShownHeuristics = 0;
}
