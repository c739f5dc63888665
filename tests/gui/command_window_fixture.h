#pragma once
// The main window with a small collection opened through File > Open, the
// message boxes answered by the test and recorded, so that commands are
// driven by their ids as the menus and keys send them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/busy_state.h"
#include "gui/command_ids.h"
#include "gui/edit_history.h"
#include "gui/file_dialogs.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/menus.h"
#include "gui/message_box.h"
#include "gui/problem_navigation.h"
#include "gui/settings_file.h"
#include "gui/shown_board.h"
#include "gui/window_state.h"
#include "gui_test_support.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/problem_file.h"

// Three mates in two and a mate in three, with descriptions and tags.
inline const char* const kCommandCollection =
    "UTF-8\n"
    "1 #2\n//#TAGS\n//#miniature\n{\n\tDescription: Queen mate by Smith\n\tFEN: 4k3/8/4K3/8/8/8/8/Q7\n}\n"
    "2 #2\n//#TAGS\n//#miniature\n//#favourites\n{\n\tDescription: Rook ending, smith and jones\n"
    "\tFEN: 6k1/8/6K1/8/8/8/8/R7\n}\n"
    "3 #3\n{\n\tDescription: A game position\n\tFEN: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR\n}\n"
    "4 #5\n{\n\tDescription: Two rooks\n\tFEN: 4k3/8/8/8/8/8/8/R3K2R\n}\n";

class CommandWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettingsToDefaults();
    m_Window = std::make_unique<TMainWindow>();
    LoadMenus(m_Window.get());
    m_Window->show();
    QApplication::processEvents();
    ResetWindow();
    g_LanguageId.store(LANGUAGE_ENGLISH);
    SetMessageBoxHook([this](const TMessageBoxCall& call) {
      m_vMessages.push_back(call);
      const unsigned kind = call.m_uFlags & 0xF;
      if (kind == MB_YESNO || kind == MB_YESNOCANCEL) return m_nYesNoAnswer;
      return kind == MB_OKCANCEL ? m_nOkCancelAnswer : IDOK;
    });
    m_sPath = m_Dir.File("collection.cp");
    TScratchWorkingDirectory::Write(m_sPath, kCommandCollection);
    SetFileDialogHook([this](bool, const std::string&) { return m_sPath; });
    m_Window->OnCommand(CMD_OPEN_FILE);
    ASSERT_TRUE(m_vMessages.empty()) << m_vMessages.front().m_sText;
    ASSERT_EQ(g_ProblemFile.m_mapProblems.size(), 4u);
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override {
    m_Window.reset();
    SetMessageBoxHook({});
    SetFileDialogHook({});
    ResetWindow();
  }
  static void ResetWindow() {
    ClearEditHistory();
    g_ShownBoard = nullptr;
    g_LastShownProblem = nullptr;
    g_ProblemFile.DeleteAllProblems();
    g_ProblemFile.CloseChangeNotification();
    g_ProblemFile.m_wsPath.clear();
    g_CurrentProblem = g_ProblemFile.m_mapProblems.end();
    g_BusyProblems.m_setIds.clear();
    g_StoppingProblems.m_setIds.clear();
    g_bShownProblemBusy = 0;
    g_WindowReady.store(1);
    WindowState().m_bPositionFixed = 1;
    ProgressPanel().m_shHoveredItem = -1;
  }

  void Command(int id) { m_Window->OnCommand(id); }
  void GoTo(std::int32_t id) {
    GoToProblem(id, true, false, true);
    ASSERT_NE(CurrentProblemOrNull(), nullptr);
    ASSERT_EQ(CurrentProblemOrNull()->m_nId, id);
  }
  TChessProblem* Shown() { return CurrentProblemOrNull(); }
  static std::string Clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }
  static void SetClipboard(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
  }
  // Runs `action` on the modal dialog of type D once it is open.
  template <typename D>
  static void WhenDialogOpens(std::function<void(D*)> action) {
    QTimer::singleShot(0, [action] {
      auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      action(dialog);
    });
  }
  std::string LastMessage() const { return m_vMessages.empty() ? "" : m_vMessages.back().m_sText; }

  TScratchWorkingDirectory m_Dir;
  std::unique_ptr<TMainWindow> m_Window;
  std::string m_sPath;
  std::vector<TMessageBoxCall> m_vMessages;
  int m_nYesNoAnswer = IDYES;
  int m_nOkCancelAnswer = IDOK;
};
