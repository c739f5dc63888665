#include "gui/problem_commands.h"

#include <QClipboard>
#include <QGuiApplication>

#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/problem_search.h"
#include "gui/window_state.h"

bool LastSearchFoundProblems() {
  return !FindState().m_Results.m_setFound.empty() || !FindState().m_Results.m_wsErrorText.empty();
}

int ProgressPanelClientHeight(bool large, int rootPlies) {
  if (!large) return CLIENT_HEIGHT;
  return rootPlies <= 60 ? 639 : rootPlies <= 128 ? 709 : 959;
}

bool ToggleProgressPanel(bool toggle) {
  TProgressPanel& panel = ProgressPanel();
  if (toggle)
    panel.m_bShown = panel.m_bShown ? 0 : 1;
  else if (!panel.m_bShown)
    return false;
  TMainWindow* window = g_MainWindow;
  if (window == nullptr) return false;
  const int height = ProgressPanelClientHeight(panel.m_bShown != 0, g_ShownBoard ? g_ShownBoard->m_usRootPlies : 0);
  window->Canvas()->setFixedSize(CLIENT_WIDTH, height);
  window->adjustSize();
  InvalidateMainWindow(false);
  return true;
}

void CopyTextToClipboard(const std::string& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromUtf8(text.c_str()));
}
