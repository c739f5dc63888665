// A mouse "monkey": thousands of seeded random presses, drags, moves and
// releases of every button over the whole client area, in setup mode and in
// play mode, with the window painted between bursts. Whatever the clicks
// hit, the window must neither crash nor touch memory it does not own (the
// suite also runs under AddressSanitizer).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <memory>
#include <random>
#include <string>

#include "gui/busy_state.h"
#include "gui/command_ids.h"
#include "gui/edit_history.h"
#include "gui/file_dialogs.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/menus.h"
#include "gui/message_box.h"
#include "gui/modal_dialogs.h"
#include "gui/settings_file.h"
#include "gui/shown_board.h"
#include "gui/window_state.h"
#include "gui_test_support.h"
#include "problem/chess_problem.h"
#include "problem/problem_file.h"

namespace {

const char* const kCollection =
    "UTF-8\n"
    "1 #2\n{\n\tDesc: see Y123 and P0001234\n\tFEN: 4k3/P7/8/8/8/8/R7/4K3\n}\n"
    "2 s#3\n{\n\tFEN: 4k3/8/4K3/8/8/8/8/R6R\n}\n"
    "3\n{\n\tW: Ke1 B: Ke8 Moves: e2-e4 e7-e5 Ng1-f3 Ng8-f6\n}\n"
    "4 #3\n{\n\tFEN: r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R\n}\n";

class MouseMonkey : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ResetSettingsToDefaults();
    // The window first: the state the fixture sets is the window's.
    m_Window = std::make_unique<TMainWindow>();
    LoadMenus(m_Window.get());
    m_Window->show();
    QApplication::processEvents();
    ResetWindow();
    SetMessageBoxHook([this](const TMessageBoxCall&) {
      // Any button a person might press.
      constexpr int kAnswers[] = {IDOK, IDCANCEL, IDYES, IDNO};
      return kAnswers[m_Random() % 4];
    });
    // Dialogs are cancelled (the monkey saves nowhere but to its own file),
    // except the one that opens that file.
    m_sPath = m_Dir.File("monkey.cp");
    TScratchWorkingDirectory::Write(m_sPath, kCollection);
    SetFileDialogHook([this](bool, const std::string&) { return m_sOpenAnswer; });
    SetModalDialogHook([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    SetExternalUrlHook([](const QUrl&) {});
    m_sOpenAnswer = m_sPath;
    m_Window->OnCommand(CMD_OPEN_FILE);
    m_sOpenAnswer.clear();
  }
  void TearDown() override {
    m_Window.reset();
    SetMessageBoxHook({});
    SetFileDialogHook({});
    SetModalDialogHook({});
    SetExternalUrlHook({});
    ResetWindow();
  }

  static void ResetWindow() {
    ClearEditHistory();
    g_ShownBoard = nullptr;
    ShownBoardState().m_pLastShownProblem = nullptr;
    g_ProblemFile.DeleteAllProblems();
    g_ProblemFile.CloseChangeNotification();
    g_ProblemFile.m_wsPath.clear();
    g_CurrentProblem = g_ProblemFile.m_mapProblems.end();
    BusyState().m_BusyProblems.m_setIds.clear();
    BusyState().m_StoppingProblems.m_setIds.clear();
    BusyState().m_bShownProblemBusy = 0;
    PaintSync().m_bWindowReady.store(1);
    WindowState().m_bPositionFixed = 1;
    BoardView().m_bFlipped = 0;
    BoardView().m_cSelectedSquare = BoardView().m_cHoverSquare = BoardView().m_cDragSquare = -1;
    SetupPalette().m_HeldFigure = 0;
  }

  void Send(QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(point), m_Window->Canvas()->mapToGlobal(QPointF(point)), button, held,
                      static_cast<Qt::KeyboardModifiers>(m_Random() % 4 == 0 ? Qt::ShiftModifier : Qt::NoModifier));
    QApplication::sendEvent(m_Window->Canvas(), &event);
  }

  // Most points fall where something happens (board, palette, panel),
  // the rest anywhere in the client area, edges included.
  QPoint RandomPoint() {
    switch (m_Random() % 4) {
      case 0:
        return QPoint(static_cast<int>(m_Random() % 401), 31 + static_cast<int>(m_Random() % 400));
      case 1:
        return QPoint(430 + static_cast<int>(m_Random() % 194), 30 + static_cast<int>(m_Random() % 66));
      case 2:
        return QPoint(430 + static_cast<int>(m_Random() % 200), 90 + static_cast<int>(m_Random() % 380));
      default:
        return QPoint(static_cast<int>(m_Random() % CLIENT_WIDTH), static_cast<int>(m_Random() % CLIENT_HEIGHT));
    }
  }

  Qt::MouseButton RandomButton() {
    const unsigned pick = m_Random() % 8;
    return pick < 5 ? Qt::LeftButton : pick < 7 ? Qt::RightButton : Qt::MiddleButton;
  }

  // One gesture: a press, a few moves with the button held, a release
  // somewhere (a click when it stays put).
  void Gesture() {
    const Qt::MouseButton button = RandomButton();
    QPoint point = RandomPoint();
    Send(QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton);
    Send(QEvent::MouseButtonPress, point, button, button);
    const int moves = static_cast<int>(m_Random() % 4);
    for (int i = 0; i < moves; ++i) {
      point = RandomPoint();
      Send(QEvent::MouseMove, point, Qt::NoButton, button);
    }
    if (m_Random() % 3 == 0) point = RandomPoint();
    Send(QEvent::MouseButtonRelease, point, button, Qt::NoButton);
  }

  TScratchWorkingDirectory m_Dir;
  std::string m_sPath;
  std::string m_sOpenAnswer;
  std::unique_ptr<TMainWindow> m_Window;
  std::mt19937 m_Random;
};

TEST_P(MouseMonkey, ThousandsOfRandomGesturesNeverCrash) {
  const bool setupMode = GetParam();
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    m_Random.seed(seed + (setupMode ? 1000u : 0u));
    for (int gesture = 0; gesture < 1000; ++gesture) {
      // The mode the run is about is entered again whenever the gestures
      // left it.
      if (gesture % 50 == 0) {
        if (setupMode && CurrentProblemOrNull() && !IsCurrentProblemBusy()) {
          TChessProblem* problem = CurrentProblemOrNull();
          if (g_ShownBoard != problem->m_pStartBoard) ShowBoard(problem->m_pStartBoard, false, false);
          WindowState().m_bPositionFixed = 0;
        }
        QApplication::processEvents();
      }
      Gesture();
      ASSERT_NE(CurrentProblemOrNull(), nullptr);
      ASSERT_NE(g_ShownBoard, nullptr);
      ASSERT_EQ(g_ShownBoard->m_pProblem, CurrentProblemOrNull());
    }
    QApplication::processEvents();
  }
}

INSTANTIATE_TEST_SUITE_P(SetupAndPlay, MouseMonkey, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "SetupMode" : "PlayMode");
                         });

}  // namespace
