#include "gui/problem_commands.h"

#include <QClipboard>
#include <QGuiApplication>

#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/problem_search.h"
#include "platform/language.h"

void ShowNotAvailableYet() {
  ShowMessageBox(g_MainWindow,
                 PickLanguageText("Ta funkcja nie jest jeszcze dostępna.", "This function is not available yet.",
                                  "Ця функція ще недоступна."),
                 CaptionInformation(), MB_ICONINFORMATION);
}

bool LastSearchFoundProblems() { return !g_SearchResults.m_setFound.empty() || !g_SearchResults.m_wsErrorText.empty(); }

void ToggleProgressPanel(bool toggle) {
  (void)toggle;
  // TODO(progress panel): the panel's layout for the shown problem's depth.
  InvalidateMainWindow(true);
}

void CopyTextToClipboard(const std::string& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromUtf8(text.c_str()));
}
