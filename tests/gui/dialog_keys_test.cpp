// Dialogs, keys and menus as a desktop user expects them: a question box
// answered with Enter or Escape, the first-problem key after a discarded
// new problem, a refused thread count, the language tick, the find logs and
// menu items that all run their handlers.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>

#include "command_window_fixture.h"
#include "gui/about_window.h"
#include "gui/busy_state.h"
#include "gui/command_dispatch.h"
#include "gui/default_files.h"
#include "gui/find_dialog.h"
#include "gui/inplace_boxes.h"
#include "gui/menu_texts.h"
#include "gui/menus.h"
#include "gui/modal_dialogs.h"
#include "gui/options_dialog.h"
#include "gui/problem_search.h"
#include "gui/process_startup.h"
#include "gui/solving_commands.h"
#include "gui/startup_thread.h"
#include "gui/variants.h"
#include "platform/process_affinity.h"
#include "platform/process_priority.h"

namespace {

class DialogKeys : public CommandWindowTest {
 protected:
  // Presses the key on the widget as the keyboard does: the application's
  // filters see it first.
  static void PressOn(QWidget* widget, int key) {
    const QPointer<QWidget> target(widget);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    if (target) QApplication::sendEvent(target, &release);
  }
  // Answers every real question box that opens with `key`; a box still
  // open after three presses is closed, so that a box that ignores its
  // keys cannot hang the test. The number of presses the boxes took.
  static int AnswerBoxesWith(int key, const std::function<void()>& action) {
    constexpr int kMostPresses = 3;
    int presses = 0;
    QTimer answerer;
    answerer.setInterval(20);
    QObject::connect(&answerer, &QTimer::timeout, [&presses, key] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      if (presses == kMostPresses) {
        box->reject();
        return;
      }
      ++presses;
      // Posted, as the keyboard's events come: the timer is not re-entered
      // while a box the press opens waits for its own answer.
      QWidget* target = box->focusWidget() ? box->focusWidget() : box;
      QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
      QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    });
    answerer.start();
    action();
    return presses;
  }
};

// Ctrl+T, a new tag and Enter ask whether to create the tag; the question
// takes Enter as OK and Escape as Cancel, each with one press.
TEST_F(DialogKeys, NewTagQuestionTakesEnterAndEscape) {
  struct TCase {
    int m_nKey;
    bool m_bCreated;
  };
  for (const TCase& row : {TCase{Qt::Key_Escape, false}, TCase{Qt::Key_Return, true}}) {
    SetMessageBoxHook({});  // the real box, answered by its keys
    ASSERT_TRUE(PressKey(QKeySequence("Ctrl+T")));
    QComboBox* combo = WindowState().m_pTagCombo;
    ASSERT_NE(combo, nullptr);
    combo->setEditText("pinned mate");
    const int presses = AnswerBoxesWith(row.m_nKey, [combo] { PressOn(combo->lineEdit(), Qt::Key_Return); });
    EXPECT_EQ(presses, 1) << row.m_nKey;
    EXPECT_EQ(Shown()->m_setTags.count("pinned mate"), row.m_bCreated ? 1u : 0u) << row.m_nKey;
    // Declined, the tag box stays open for another name; Escape closes it.
    EXPECT_EQ(WindowState().m_pTagCombo != nullptr, !row.m_bCreated) << row.m_nKey;
    CancelOpenBoxes();
    QApplication::processEvents();
  }
}

// A new problem with a change that the user then discards: Ctrl+Home still
// goes to the first problem, not to the one the discarded problem followed.
TEST_F(DialogKeys, FirstProblemKeyAfterADiscardedNewProblemGoesToTheFirst) {
  GoTo(2);
  Command(CMD_NEW_PROBLEM);
  ASSERT_EQ(Shown()->m_nId, 5);
  Shown()->m_wsDescription = "draft";
  m_nYesNoAnswer = IDNO;
  ASSERT_TRUE(PressKey(QKeySequence("Ctrl+Home")));
  EXPECT_EQ(g_ProblemFile.m_mapProblems.count(5), 0u);
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->m_nId, 1);
  EXPECT_EQ(g_ShownBoard, Shown()->m_pStartBoard);
}

// The problem-number box opens after a new problem was discarded, listing
// the problems left, as it does without one.
TEST_F(DialogKeys, ProblemNumberBoxOpensAfterADiscardedNewProblem) {
  for (const int command : {CMD_PROBLEM_NUMBER, CMD_PROBLEM_LIST}) {
    GoTo(2);
    Command(CMD_NEW_PROBLEM);
    ASSERT_EQ(Shown()->m_nId, 5);
    Shown()->m_wsDescription = "draft";
    m_nYesNoAnswer = IDNO;
    Command(command);
    EXPECT_EQ(g_ProblemFile.m_mapProblems.count(5), 0u);
    QComboBox* box = WindowState().m_pProblemListCombo;
    ASSERT_NE(box, nullptr) << command;
    EXPECT_EQ(box->count(), static_cast<int>(g_ProblemFile.m_mapProblems.size()));
    CloseProblemCombo();
  }
}

// A thread count that is no number is refused at OK with a message that
// names the field; the dialog stays open with the text selected for
// correction and the settings stay as they were. A number is then taken.
TEST_F(DialogKeys, ThreadCountThatIsNoNumberIsRefused) {
  const std::uint64_t threads = ProcessInfo().m_ullThreadsPerLevel;
  for (const char* text : {"abc", "", "4x", "-2"}) {
    m_vMessages.clear();
    bool stayedOpen = false, fieldHeld = false;
    WhenDialogOpens<TOptionsDialog>([&stayedOpen, &fieldHeld, text](TOptionsDialog* dialog) {
      dialog->Edit(861)->setText(text);
      dialog->OnOk();
      stayedOpen = dialog->isVisible();
      fieldHeld = dialog->focusWidget() == dialog->Edit(861) && dialog->Edit(861)->selectedText() == text;
      dialog->reject();
    });
    Command(CMD_OPTIONS);
    EXPECT_TRUE(stayedOpen) << '"' << text << '"';
    EXPECT_TRUE(fieldHeld) << '"' << text << '"';
    EXPECT_EQ(LastMessage(), "The number of threads must be a whole number from 1 to 64.") << '"' << text << '"';
    EXPECT_EQ(ProcessInfo().m_ullThreadsPerLevel, threads);
  }
  WhenDialogOpens<TOptionsDialog>([](TOptionsDialog* dialog) {
    dialog->Edit(861)->setText(" 3 ");
    dialog->Edit(866)->setText("1");
    dialog->OnOk();
    EXPECT_FALSE(dialog->isVisible());
  });
  Command(CMD_OPTIONS);
  EXPECT_EQ(ProcessInfo().m_ullThreadsPerLevel, 3u);
  ProcessInfo().m_ullThreadsPerLevel = threads;
  ResetSettingsToDefaults();
}

// The language menu ticks the language of the texts shown; exactly one item
// is ticked.
std::vector<int> TickedLanguages() {
  std::vector<int> ids;
  for (const int id : {CMD_LANGUAGE_POLISH, CMD_LANGUAGE_ENGLISH, CMD_LANGUAGE_UKRAINIAN})
    if (IsMainMenuItemChecked(id)) ids.push_back(id);
  return ids;
}

// The menus are in the menu bar during the start window, before the window
// refreshes its controls: the tick is there from the first moment.
TEST_F(DialogKeys, LanguageIsTickedAsSoonAsTheMenusExist) {
  PaintSync().m_bWindowReady.store(0);
  for (const auto& [language, item] :
       {std::pair{LANGUAGE_UKRAINIAN, CMD_LANGUAGE_UKRAINIAN}, std::pair{LANGUAGE_POLISH, CMD_LANGUAGE_POLISH},
        std::pair{LANGUAGE_ENGLISH, CMD_LANGUAGE_ENGLISH}}) {
    g_LanguageId.store(language);
    LoadMenus(m_Window.get());
    EXPECT_EQ(TickedLanguages(), std::vector<int>{item}) << language;
  }
  LoadAccelerators(m_Window.get());
  PaintSync().m_bWindowReady.store(1);
}

// A program started on a hand-edited language id it does not know speaks
// English, and ticks English; a switch moves the tick with the language.
TEST(DialogKeysStartup, LanguageMenuTicksTheLanguageOfTheTexts) {
  TScratchWorkingDirectory dir;
  TScratchWorkingDirectory::Write(dir.File("options.ini"), "[chess]\nLanguageId=7\n");
  SetMessageBoxHook([](const TMessageBoxCall& call) {
    const unsigned kind = call.m_uFlags & 0xF;
    return kind == MB_YESNO || kind == MB_YESNOCANCEL ? IDNO : IDCANCEL;
  });
  SetFileDialogHook([](bool, const std::string&) { return std::string(); });
  ResetSettingsToDefaults();
  InitializeProcess(dir.Path(), "", "/usr/bin/tessarine");
  auto window = std::make_unique<TMainWindow>();
  window->show();
  StartStartupThread(window.get());
  JoinStartupThread();
  QApplication::processEvents();
  EXPECT_EQ(MainSubmenu(0)->title().toStdString(), "&File");
  EXPECT_EQ(TickedLanguages(), std::vector<int>{CMD_LANGUAGE_ENGLISH});
  for (const int id : {CMD_LANGUAGE_UKRAINIAN, CMD_LANGUAGE_POLISH, CMD_LANGUAGE_ENGLISH}) {
    MainMenuItem(id)->trigger();  // as a click on the item
    QApplication::processEvents();
    EXPECT_EQ(TickedLanguages(), std::vector<int>{id});
  }
  window.reset();
  EndStartedProgram();
  SetMessageBoxHook({});
  SetFileDialogHook({});
  ResetSettingsToDefaults();
  g_LanguageId.store(LANGUAGE_ENGLISH);
}

// Find writes its list of found problems only when it found some, and no
// log of heuristics when it surveyed none; a search that finds nothing
// leaves no list of an earlier search behind.
TEST_F(DialogKeys, FindWritesLogsOnlyWithSomethingToLog) {
  FindState().m_Criteria = TSearchCriteria();
  FindState().m_Tags.clear();
  const std::string found = m_Dir.File("SearchProblems.log");
  const std::string surveyed = m_Dir.File("SearchHeuristics.log");
  const auto find = [this](const char* text) {
    WhenDialogOpens<TFindDialog>([text](TFindDialog* dialog) {
      dialog->Edit(710)->setText(text);
      dialog->OnOk();
    });
    Command(CMD_ACCEL_FIND);
  };
  find("no such description");
  EXPECT_FALSE(std::filesystem::exists(found));
  EXPECT_FALSE(std::filesystem::exists(surveyed));
  find("smith");
  EXPECT_EQ(TScratchWorkingDirectory::Read(found), "1\n2\n");
  EXPECT_FALSE(std::filesystem::exists(surveyed));
  find("no such description");
  EXPECT_FALSE(std::filesystem::exists(found));
  FindState().m_Criteria = TSearchCriteria();
  FindState().m_Tags.clear();
  ClearSearchResults();
}

// The stipulation items of the Position menu do what the arrows beside the
// number of moves do: in setup mode they change the number of moves by one
// or by ten; outside it they say how to reach the tool.
TEST_F(DialogKeys, StipulationItemsChangeTheNumberOfMoves) {
  GoTo(1);
  const auto moves = [this] { return (Shown()->m_nPlies + 1) / 2; };
  ASSERT_EQ(moves(), 2);
  m_vMessages.clear();
  Command(CMD_STIPULATION_UP);
  EXPECT_EQ(moves(), 2);
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_EQ(LastMessage().rfind("Tool to change stipulation (length of analysis) is currently unavailable.", 0), 0u)
      << LastMessage();
  Command(CMD_TOGGLE_SETUP_MODE);
  ASSERT_FALSE(IsNotInSetupMode());
  m_vMessages.clear();
  for (const auto& [command, expected] :
       {std::pair{CMD_STIPULATION_UP, 3}, std::pair{CMD_STIPULATION_UP_TEN, 13}, std::pair{CMD_STIPULATION_DOWN, 12},
        std::pair{CMD_STIPULATION_DOWN_TEN, 2}}) {
    Command(command);
    EXPECT_EQ(moves(), expected) << command;
    EXPECT_EQ(g_ShownBoard->m_usRootPlies, expected * 2 - 1) << command;
  }
  EXPECT_TRUE(m_vMessages.empty()) << LastMessage();
  // Each change is one edit that Ctrl+Z takes back.
  Command(CMD_UNDO_EDIT);
  EXPECT_EQ(moves(), 12);
}

// The register items of the Advanced menu read back what the save items
// wrote: from the position's own file, or from a file the user picks. While
// the problem is being solved they refuse.
TEST_F(DialogKeys, TemporaryRegisterItemsReadWhatWasSaved) {
  GoTo(2);
  SetModalDialogHook([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
  const auto serve = [] {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  };
  // The position's own file.
  Command(CMD_SAVE_TEMP_REGISTER);
  serve();
  std::string saved;
  for (const auto& entry : std::filesystem::directory_iterator(m_Dir.File("SavedTmpRegisterData")))
    saved = entry.path().string();
  ASSERT_FALSE(saved.empty());
  m_vMessages.clear();
  Command(CMD_LOAD_TEMP_REGISTER);
  serve();
  ASSERT_FALSE(m_vMessages.empty());
  EXPECT_EQ(LastMessage().rfind("File has been read: " + saved, 0), 0u) << LastMessage();
  // A file the user picks.
  m_sDialogAnswer = m_Dir.File("picked.tmpReg");
  Command(CMD_SAVE_TEMP_REGISTER_AS);
  serve();
  ASSERT_TRUE(std::filesystem::exists(m_sDialogAnswer));
  m_vMessages.clear();
  Command(CMD_READ_TEMP_REGISTER);
  serve();
  ASSERT_FALSE(m_vMessages.empty());
  EXPECT_EQ(LastMessage().rfind("File has been read: " + m_sDialogAnswer, 0), 0u) << LastMessage();
  // No file picked: nothing happens.
  m_sDialogAnswer.clear();
  m_vMessages.clear();
  Command(CMD_READ_TEMP_REGISTER);
  serve();
  EXPECT_TRUE(m_vMessages.empty()) << LastMessage();
  // Solving.
  SetProblemBusy(true, 2);
  for (const int command : {CMD_LOAD_TEMP_REGISTER, CMD_READ_TEMP_REGISTER}) {
    m_vMessages.clear();
    Command(command);
    serve();
    ASSERT_EQ(m_vMessages.size(), 1u) << command;
    EXPECT_EQ(LastMessage(), "Analysis is pending.") << command;
  }
  SetProblemBusy(false, 2);
  SetModalDialogHook({});
}

// The command ids of the menu bar and of the popup menus, as the menu
// definitions list them.
std::set<int> MenuCommandIds() {
  std::set<int> ids;
  const auto add = [&ids](const TMenuLine* lines, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
      if (lines[i].m_nId > 0) ids.insert(lines[i].m_nId);
  };
  for (const TMenuPopup& popup : g_MainMenuLayout) add(popup.m_pLines, popup.m_nLines);
  add(g_TrayMenuLines, g_TrayMenuLineCount);
  add(g_AnalysisPanelMenuLines, g_AnalysisPanelMenuLineCount);
  add(g_VariantMenuLines, g_VariantMenuLineCount);
  add(g_CommentMenuLines, g_CommentMenuLineCount);
  add(g_LinkMenuLines, g_LinkMenuLineCount);
  return ids;
}

// Every item of the menus runs its handler: none is offered that does
// nothing.
TEST_F(DialogKeys, EveryMenuItemRunsItsHandler) {
  // Every box is answered No or Cancel, every dialog cancelled; no file is
  // chosen and nothing leaves for a browser or a viewer.
  m_nYesNoAnswer = IDNO;
  m_nOkCancelAnswer = IDCANCEL;
  m_sDialogAnswer.clear();
  SetModalDialogHook([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
  SetExternalUrlHook([](const QUrl&) {});
  SetLocalFileHook([](const std::string&) { return true; });
  WindowState().m_ucLinkMenuIndex = 5;  // no link under the cursor
  const std::uint32_t priority = GetProcessPriorityClass();
  std::uint64_t affinity = 0, system = 0;
  const bool affinityKnown = GetProcessAffinityMasks(affinity, system);
  const auto settle = [this] {
    StopAllSolving();
    StopVariantPresentation();
    CancelOpenBoxes();
    QApplication::processEvents();
    if (!m_Window->isVisible()) m_Window->show();  // Exit closes it
    g_LanguageId.store(LANGUAGE_ENGLISH);          // the language items switch it
  };
  for (const int id : MenuCommandIds()) {
    EXPECT_TRUE(RunCommandHandler(m_Window.get(), id)) << "command " << id << " has no handler";
    settle();
  }
  // A number that no handler takes does nothing and says nothing.
  m_vMessages.clear();
  Command(CMD_LAST_DISPATCHED + 1);
  EXPECT_TRUE(m_vMessages.empty()) << LastMessage();
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<TAboutWindow*>(widget)) widget->close();
  SetProcessPriorityClass(priority);
  if (affinityKnown) SetProcessAffinityMask(affinity);
  SetModalDialogHook({});
  SetExternalUrlHook({});
  SetLocalFileHook({});
}

}  // namespace
