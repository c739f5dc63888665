/*
 * Derives the layout height from the progress panel's state and the shown board's root plies, and
 * switches or refreshes that panel. Beside this it tells whether the last search left something to
 * show and copies text to the clipboard.
 */
#include "gui/problem_commands.h"

#include <QClipboard>
#include <QGuiApplication>

#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/problem_search.h"
#include "gui/window_state.h"
#include "problem/chess_problem.h"

bool LastSearchFoundProblems() {
  // A stored error text counts too, even when no problem was found.
  return !FindState().m_Results.m_setFound.empty() || !FindState().m_Results.m_wsErrorText.empty();
}

int ProgressPanelClientHeight(bool large, int rootPlies) {
  if (!large) return CLIENT_HEIGHT;
  // Both limits are inclusive: 60 plies give 639, 61 give 709, 129 give 959.
  return rootPlies <= 60 ? 639 : rootPlies <= 128 ? 709 : 959;
}

int ProgressPanelPlies(const TChessboard* board) {
  if (board == nullptr) return 0;
  const TChessProblem* problem = ProblemOf(board);
  return problem != nullptr && problem->m_nType == PROBLEM_MOVE_TASK ? 0 : board->m_usRootPlies;
}

int LayoutClientHeight() {
  return ProgressPanelClientHeight(ProgressPanel().m_bShown != 0, ProgressPanelPlies(g_ShownBoard));
}

bool ToggleProgressPanel(bool toggle) {
  TProgressPanel& panel = ProgressPanel();
  if (toggle)
    panel.m_bShown = panel.m_bShown ? 0 : 1;
  else if (!panel.m_bShown)
    return false;
  TMainWindow* window = g_MainWindow;
  if (window == nullptr) return false;
  window->FollowLayoutHeight();
  InvalidateMainWindow(false);
  return true;
}

void CopyTextToClipboard(const std::string& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromUtf8(text.c_str()));
}
