/*
 * Gives each test a live main window and a collection written to a scratch directory, then opened
 * by the window's own command. Much of the program's state is global, so ResetWindow empties it
 * both before the collection is opened and after the window is gone. Helpers enter at different
 * depths: Command calls the window's handler directly, PressKey triggers the bound action, and
 * Click and TypeIntoBox send Qt events to widgets. The hooks read the answer members when a box or
 * dialog appears, so a test sets an answer just before the command that needs it.
 */
#pragma once
// The main window with a collection opened from a scratch file through
// File > Open, message boxes and file dialogs answered by the test and the
// messages recorded: commands are driven as a user drives them (menu ids,
// keys, clicks on the drawn surface, the clipboard, modal dialogs).

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/board_geometry.h"
#include "gui/busy_state.h"
#include "gui/command_ids.h"
#include "gui/edit_history.h"
#include "gui/file_dialogs.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/main_window_painting.h"
#include "gui/menus.h"
#include "gui/message_box.h"
#include "gui/problem_navigation.h"
#include "gui/settings_file.h"
#include "gui/shown_board.h"
#include "gui/status_text.h"
#include "gui/window_state.h"
#include "gui_test_support.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/problem_file.h"
#include "problem/problem_file_reader.h"

// Three mates in two and a mate in three, with descriptions and tags.
inline const char* const kCommandCollection =
    "UTF-8\n"
    "1 #2\n//#TAGS\n//#miniature\n{\n\tDescription: Queen mate by Smith\n\tFEN: 4k3/8/4K3/8/8/8/8/Q7\n}\n"
    "2 #2\n//#TAGS\n//#miniature\n//#favourites\n{\n\tDescription: Rook ending, smith and jones\n"
    "\tFEN: 6k1/8/6K1/8/8/8/8/R7\n}\n"
    "3 #3\n{\n\tDescription: A game position\n\tFEN: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR\n}\n"
    "4 #5\n{\n\tDescription: Two rooks\n\tFEN: 4k3/8/8/8/8/8/8/R3K2R\n}\n";

// A derived fixture changes the collection by overriding CollectionText, which SetUp calls. One
// that overrides SetUp or TearDown must call these versions too, or no window is built and the
// hooks stay installed.
class CommandWindowTest : public ::testing::Test {
 protected:
  // The collection the test opens.
  virtual std::string CollectionText() const { return kCommandCollection; }

  void SetUp() override {
    ResetSettingsToDefaults();
    // The tests compare messages as English text, so a language left by an earlier test must not
    // carry over.
    g_LanguageId.store(LANGUAGE_ENGLISH);
    m_Window = std::make_unique<TMainWindow>();
    LoadMenus(m_Window.get());
    LoadAccelerators(m_Window.get());
    m_Window->show();
    QApplication::processEvents();
    ResetWindow();
    SetMessageBoxHook([this](const TMessageBoxCall& call) {
      m_vMessages.push_back(call);
      // The low four bits hold the kind of box; the higher bits, such as icon and default button,
      // do not affect the answer.
      const unsigned kind = call.m_uFlags & 0xF;
      if (kind == MB_YESNO || kind == MB_YESNOCANCEL) return m_nYesNoAnswer;
      return kind == MB_OKCANCEL ? m_nOkCancelAnswer : IDOK;
    });
    SetFileDialogHook([this](bool, const std::string&) { return m_sDialogAnswer; });
    m_sPath = m_Dir.File("collection.cp");
    TScratchWorkingDirectory::Write(m_sPath, CollectionText());
    m_sDialogAnswer = m_sPath;
    m_Window->OnCommand(CMD_OPEN_FILE);
    // The streamed text is evaluated only on failure, so front() is not reached while the vector
    // is empty. A failure here makes gtest skip the test body but still run TearDown.
    ASSERT_TRUE(m_vMessages.empty()) << m_vMessages.front().m_sText;
    ASSERT_FALSE(g_ProblemFile.m_mapProblems.empty());
    SetStatusText("");
    // The clipboard outlives the fixture, so text from an earlier test is removed.
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override {
    // The window goes first, while the hooks still answer any box it may raise. The hooks capture
    // this and must be removed before the fixture is destroyed.
    m_Window.reset();
    SetMessageBoxHook({});
    SetFileDialogHook({});
    ResetWindow();
    g_LanguageId.store(LANGUAGE_ENGLISH);
  }

  // Types into the open in-place box and presses Enter (or Escape).
  static void TypeIntoBox(QWidget* box, const std::string& text, int finalKey = Qt::Key_Return) {
    ASSERT_NE(box, nullptr);
    QLineEdit* line = qobject_cast<QLineEdit*>(box);
    // The keys go to the line edit inside a combo box. A combo that is not editable has none, and
    // the next check catches that.
    if (auto* combo = qobject_cast<QComboBox*>(box)) line = combo->lineEdit();
    ASSERT_NE(line, nullptr);
    // The first typed character replaces the old content. With an empty text no character is sent,
    // so the old content stays when the final key arrives.
    line->selectAll();
    // Each char becomes one key event with one QChar, so the text has to be plain ASCII.
    for (char c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
      QApplication::sendEvent(line, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, finalKey, Qt::NoModifier);
    QApplication::sendEvent(line, &enter);
    QApplication::processEvents();
  }

  static void ResetWindow() {
    ClearEditHistory();
    // The pointers to a board and a problem are dropped before the problems they belong to are
    // deleted.
    g_ShownBoard = nullptr;
    ShownBoardState().m_pLastShownProblem = nullptr;
    g_ProblemFile.DeleteAllProblems();
    g_ProblemFile.CloseChangeNotification();
    g_ProblemFile.m_wsPath.clear();
    // The end iterator stands for no current problem; it is taken after the deletion, which
    // invalidates iterators to the old entries.
    g_CurrentProblem = g_ProblemFile.m_mapProblems.end();
    BusyState().m_BusyProblems.m_setIds.clear();
    BusyState().m_StoppingProblems.m_setIds.clear();
    BusyState().m_bShownProblemBusy = 0;
    PaintSync().m_bWindowReady.store(1);
    WindowState().m_bPositionFixed = 1;
    BoardView().m_bFlipped = 0;
    BoardView().m_cSelectedSquare = BoardView().m_cHoverSquare = BoardView().m_cDragSquare = -1;
    SetupPalette().m_HeldFigure = 0;
    MovesPanel().m_ucDetailsTab = 0;
    ProgressPanel().m_shHoveredItem = -1;
  }

  void Send(QEvent::Type type, int x, int y, Qt::MouseButton button) {
    // Qt reports the buttons held after the event, so a press includes its own button and a
    // release does not.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, QPointF(x, y), m_Window->Canvas()->mapToGlobal(QPointF(x, y)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(m_Window->Canvas(), &event);
  }
  void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    Send(QEvent::MouseButtonPress, x, y, button);
    Send(QEvent::MouseButtonRelease, x, y, button);
  }
  static TPixelPoint At(int square) {
    // The cell is looked up with the board's present orientation, so a test that flips the board
    // still hits the square it names.
    const TPixelPoint p = BoardCellOrigin(FileOf(square), RankOf(square), BoardView().m_bFlipped != 0);
    return {p.x + 25, p.y + 25};
  }
  void ClickSquare(int square, Qt::MouseButton button = Qt::LeftButton) {
    const TPixelPoint p = At(square);
    Click(p.x, p.y, button);
  }
  // Columns are 32 pixels wide from x = 430, and 16 leads to the middle: column 2 gives 430 + 64 +
  // 16 = 510.
  void ClickPalette(int column, bool white) { Click(430 + 32 * column + 16, white ? 44 : 71); }

  // Presses a key as the window's shortcuts receive it: the action bound to
  // the key is triggered, as a key press triggers it.
  bool PressKey(const QKeySequence& key) {
    for (QAction* action : g_Menus->m_vAccelerators)
      if (action->shortcut() == key) {
        // The first action with this shortcut wins. True says only that the key is bound, not that
        // the command had an effect.
        action->trigger();
        return true;
      }
    return false;
  }

  // Paints the window once (layouts of the drawn panels come from painting).
  void Paint() { (void)m_Window->grab(); }

  void Command(int id) { m_Window->OnCommand(id); }
  void GoTo(std::int32_t id) {
    GoToProblem(id, true, false, true);
    // A failed check leaves only this helper; the calling test goes on.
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
    // Must be called before the command that opens the dialog. The command blocks in the dialog's
    // own event loop, where this timer fires, so the action has to close the dialog or the command
    // never returns.
    QTimer::singleShot(0, [action] {
      auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      action(dialog);
    });
  }
  std::string LastMessage() const { return m_vMessages.empty() ? "" : m_vMessages.back().m_sText; }

  TChessProblemFile ReadSaved() {
    TChessProblemFile saved;
    try {
      ReadProblemFileInto(m_sPath, saved, false);
    } catch (const std::exception& error) {
      // ASSERT macros need a function returning void, so a read error is recorded as a failure and
      // the collection is returned as far as it was filled.
      ADD_FAILURE() << "the saved collection does not open: " << error.what();
    }
    return saved;
  }

  TScratchWorkingDirectory m_Dir;
  std::string m_sPath;
  std::string m_sDialogAnswer;
  std::unique_ptr<TMainWindow> m_Window;
  std::vector<TMessageBoxCall> m_vMessages;
  // By default questions are accepted; a test that wants a refusal sets IDNO or IDCANCEL first.
  int m_nYesNoAnswer = IDYES;
  int m_nOkCancelAnswer = IDOK;
};
