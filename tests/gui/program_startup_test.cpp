// The program as a whole on the offscreen platform: start-up in a scratch
// working directory, the window and its title, the default collection, the
// menus in three languages, commands by id, processor affinity, the log
// lines of opening and closing, and a settings file that cannot be read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <memory>
#include <regex>
#include <vector>

#include "gui/board_moves.h"
#include "gui/busy_state.h"
#include "gui/command_ids.h"
#include "gui/control_refresh.h"
#include "gui/edit_history.h"
#include "gui/file_dialogs.h"
#include "gui/gui_state.h"
#include "gui/inplace_boxes.h"
#include "gui/main_window.h"
#include "gui/main_window_painting.h"
#include "gui/menus.h"
#include "gui/message_box.h"
#include "gui/modal_dialogs.h"
#include "gui/problem_commands.h"
#include "gui/problem_navigation.h"
#include "gui/process_startup.h"
#include "gui/regression_commands.h"
#include "gui/settings_file.h"
#include "gui/shown_board.h"
#include "gui/solving_commands.h"
#include "gui/startup_thread.h"
#include "gui/status_text.h"
#include "gui/variants.h"
#include "gui/window_state.h"
#include "gui_test_support.h"
#include "platform/language.h"
#include "platform/private_profile.h"
#include "platform/process_affinity.h"
#include "platform/single_instance.h"
#include "problem/chess_problem.h"
#include "register/register_log_directory.h"
#include "unreadable_file.h"

namespace {

QString Text(int id) {
  QAction* action = MainMenuItem(id);
  return action ? action->text() : QString("<missing %1>").arg(id);
}

// One program run shared by the tests of this suite, in their order.
class ProgramStartup : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_Boxes = std::make_unique<std::vector<TMessageBoxCall>>();
    SetMessageBoxHook([](const TMessageBoxCall& call) {
      s_Boxes->push_back(call);
      return (call.m_uFlags & 0xF) == MB_YESNO || (call.m_uFlags & 0xF) == MB_YESNOCANCEL ? IDNO : IDCANCEL;
    });
    SetFileDialogHook([](bool, const std::string&) { return std::string(); });
    s_Dir = std::make_unique<TScratchWorkingDirectory>();
    ResetSettingsToDefaults();
    InitializeProcess(s_Dir->Path(), "", "/usr/bin/tessarine");
    s_Window = std::make_unique<TMainWindow>();
    s_Window->show();
    StartStartupThread(s_Window.get());
    JoinStartupThread();
  }
  // The tests share one program run but not its language: each starts in
  // English, whatever a test before it switched to.
  void SetUp() override {
    if (g_LanguageId.load() != LANGUAGE_ENGLISH) s_Window->OnCommand(286);
  }

  static void TearDownTestSuite() {
    s_Window.reset();
    EndStartedProgram();
    SetMessageBoxHook(nullptr);
    SetFileDialogHook(nullptr);
    s_Dir.reset();
    s_Boxes.reset();
  }

  static std::unique_ptr<TScratchWorkingDirectory> s_Dir;
  static std::unique_ptr<TMainWindow> s_Window;
  static std::unique_ptr<std::vector<TMessageBoxCall>> s_Boxes;
};

std::unique_ptr<TScratchWorkingDirectory> ProgramStartup::s_Dir;
std::unique_ptr<TMainWindow> ProgramStartup::s_Window;
std::unique_ptr<std::vector<TMessageBoxCall>> ProgramStartup::s_Boxes;

TEST_F(ProgramStartup, WindowOpensOnTheDefaultCollection) {
  // The tests share the window: one before may have saved the collection,
  // which names its path in the title.
  const std::string title = s_Window->windowTitle().toStdString();
  EXPECT_TRUE(title == "Tessarine" || title == "Tessarine - " + s_Dir->File("duZedevAzezirur.cp")) << title;
  EXPECT_TRUE(PaintSync().m_bWindowReady.load());
  EXPECT_TRUE(PaintSync().m_bFullPaintFinished.load());
  // The default collection was created in the working directory.
  EXPECT_TRUE(std::filesystem::exists(s_Dir->File("duZedevAzezirur.cp")));
  ASSERT_NE(CurrentProblemOrNull(), nullptr);
  ASSERT_NE(g_ShownBoard, nullptr);
  EXPECT_EQ(g_ShownBoard, CurrentProblemOrNull()->m_pStartBoard);
  // The menu bar holds the nine popups once the menus are built.
  EXPECT_EQ(s_Window->menuBar()->actions().size(), 9);
  // The client area grabs to a picture of 640 by 557 pixels, taller while
  // the progress panel is enlarged (start-up enlarges it once).
  const QImage picture = s_Window->Canvas()->grab().toImage();
  EXPECT_EQ(picture.width(), CLIENT_WIDTH);
  EXPECT_EQ(picture.height(), ProgressPanelClientHeight(ProgressPanel().m_bShown != 0, g_ShownBoard->m_usRootPlies));
  const QString png = QString::fromUtf8(s_Dir->File("window.png").c_str());
  EXPECT_TRUE(picture.save(png, "PNG"));
  if (!qEnvironmentVariableIsEmpty("TESSARINE_SCREENSHOT"))
    s_Window->grab().save(qEnvironmentVariable("TESSARINE_SCREENSHOT"), "PNG");
  // The engine's logs go to the working directory of the start.
  EXPECT_EQ(RegisterLogDirectory(), s_Dir->Path());
  // The log's first line.
  const std::string log = TScratchWorkingDirectory::Read(s_Dir->File("derozIDI.log"));
  EXPECT_TRUE(std::regex_search(
      log, std::regex(", " + std::to_string(getpid()) + ": Program opened \\(/usr/bin/tessarine\\)\n")))
      << log;
}

TEST_F(ProgramStartup, LanguageSwitchRetextsMenusInAllThreeLanguages) {
  // English is the default: the first refresh applied it and wrote it back.
  EXPECT_EQ(Text(141), QString("Find &all solutions(right click on Start button)\tShift+F5"));
  s_Window->OnCommand(285);
  EXPECT_EQ(g_LanguageId.load(), 0);
  EXPECT_EQ(MainSubmenu(0)->title(), QString("&Plik"));
  EXPECT_EQ(Text(141), QString::fromUtf8("Znajdź wszystkie rozwiązania(prawy przycisk myszy)\tShift+F5"));
  EXPECT_EQ(Text(129), QString::fromUtf8("&Wyjście z programu"));
  EXPECT_EQ(Text(203), QString::fromUtf8("&Poniżej normalnego (zalecany)"));
  EXPECT_EQ(ProblemTypePopup()->title(), QString("Typ problemu"));
  EXPECT_TRUE(MainMenuItem(285)->isChecked());
  EXPECT_FALSE(MainMenuItem(286)->isChecked());
  EXPECT_EQ(ReadProfileInt("chess", "LanguageId", 9, OptionsIniPath()), 0);
  s_Window->OnCommand(287);
  EXPECT_EQ(MainSubmenu(0)->title(), QString::fromUtf8("Ф&айл"));
  EXPECT_EQ(Text(140), QString::fromUtf8("Вирішити\tF5"));
  EXPECT_EQ(Text(197), QString::fromUtf8("Кооперативний мат"));
  EXPECT_EQ(AffinityPopup()->title(), QString::fromUtf8("Спорідненість процесора"));
  EXPECT_TRUE(MainMenuItem(287)->isChecked());
  // The language popup keeps its text in every language.
  EXPECT_EQ(MainSubmenu(8)->title(), QString::fromUtf8("&Language/Język/Mова"));
  s_Window->OnCommand(286);
  EXPECT_EQ(MainSubmenu(0)->title(), QString("&File"));
  EXPECT_EQ(Text(275), QString("Animate main variant"));
  EXPECT_EQ(Text(2000), QString("Procesor 0"));
  EXPECT_EQ(ReadProfileInt("chess", "LanguageId", 9, OptionsIniPath()), 1);
  // While a regression test runs the language stays.
  s_Boxes->clear();
  WatchedThreads().m_bRegressionRunning = 1;
  s_Window->OnCommand(285);
  WatchedThreads().m_bRegressionRunning = 0;
  EXPECT_EQ(g_LanguageId.load(), 1);
  ASSERT_EQ(s_Boxes->size(), 1u);
  EXPECT_EQ(s_Boxes->back().m_sText, "Language cannot be changed during regression test.");
}

TEST_F(ProgramStartup, TooltipTitlesFollowTheLanguage) {
  WindowState().m_SaveButton = TRect{615, 300, 630, 320};
  EXPECT_EQ(TooltipTextAt(620, 310), "");  // nothing changed: no text
  WindowState().m_aControlTooltips[TT_SAVE].m_sText = "Zapisz zmiany do pliku";
  EXPECT_EQ(TooltipTextAt(620, 310), "Save changes to file");
  s_Window->OnCommand(285);
  EXPECT_EQ(WindowState().m_aControlTooltips[TT_SAVE].m_sTitle, "");
  s_Window->OnCommand(287);
  EXPECT_EQ(WindowState().m_aControlTooltips[TT_SAVE].m_sTitle, "Збережіть зміни у файлі");
  s_Window->OnCommand(286);
  EXPECT_EQ(WindowState().m_aControlTooltips[TT_SAVE].m_sTitle, "Save changes to file");
  // The refresh sends the text by the state: nothing changed, no text.
  EXPECT_EQ(TooltipTextAt(620, 310), "");
  WindowState().m_SaveButton = TRect{};
}

TEST_F(ProgramStartup, ControlsFollowTheShownPosition) {
  RefreshControls();
  // The start position of a mate in two, nothing running.
  for (int id : {140, 141, 164, 288, 234}) EXPECT_TRUE(MainMenuItem(id)->isEnabled()) << id;
  for (int id : {150, 151, 176, 152, 153, 142, 270, 271, 123}) EXPECT_FALSE(MainMenuItem(id)->isEnabled()) << id;
  // A problem being solved and paused for all threads.
  TChessProblem* problem = CurrentProblemOrNull();
  SetProblemBusy(true, problem->m_nId);
  problem->ForceState(TSolveState::Pause, TARGET_ALL_THREADS);
  RefreshControls();
  for (int id : {142, 144, 178, 193}) EXPECT_TRUE(MainMenuItem(id)->isEnabled()) << id;
  for (int id : {143, 169, 140}) EXPECT_FALSE(MainMenuItem(id)->isEnabled()) << id;
  EXPECT_TRUE(s_Window->RemainingMovesCheckBox()->isVisibleTo(s_Window->Canvas()));
  problem->ForceState(TSolveState::Run, TARGET_ALL_THREADS);
  SetProblemBusy(false, problem->m_nId);
  RefreshControls();
  EXPECT_FALSE(s_Window->RemainingMovesCheckBox()->isVisibleTo(s_Window->Canvas()));
}

TEST_F(ProgramStartup, AffinityItemsMirrorTheProcessMask) {
  std::uint64_t process = 0, system = 0;
  ASSERT_TRUE(GetProcessAffinityMasks(process, system));
  for (int i = 0; i < 64; ++i)
    if (QAction* item = MainMenuItem(2000 + i)) {
      EXPECT_EQ(item->isChecked(), ((process >> i) & 1) != 0) << i;
    }
  // Unticking a processor and ticking it again restores the mask.
  int last = -1;
  for (int i = 63; i > 0 && last < 0; --i)
    if (((process >> i) & 1) && MainMenuItem(2000 + i)) last = i;
  if (last < 0) GTEST_SKIP() << "one processor only";
  s_Window->OnCommand(2000 + last);
  std::uint64_t after = 0;
  ASSERT_TRUE(GetProcessAffinityMasks(after, system));
  EXPECT_EQ(after, process & ~(std::uint64_t{1} << last));
  EXPECT_FALSE(MainMenuItem(2000 + last)->isChecked());
  s_Window->OnCommand(2000 + last);
  ASSERT_TRUE(GetProcessAffinityMasks(after, system));
  EXPECT_EQ(after, process);
}

TEST_F(ProgramStartup, EveryMenuCommandRunsWithoutCrashing) {
  // Commands that leave the process (close, new instance, outside viewers)
  // or change its priority are left out; every box is answered No/Cancel.
  const std::set<int> skipped = {129, 187, 198, 200, 201, 202, 203, 204, 252, 300, 310};
  std::vector<int> ids;
  for (int position = 0; position < 9; ++position)
    for (const auto& [id, action] : g_Menus->m_vMainPopups[position].m_mapActions)
      if (!skipped.count(id) && (id < 2000 || id > 2063)) ids.push_back(id);
  for (std::size_t i = 0; i < g_AcceleratorCount; ++i) ids.push_back(g_AcceleratorTable[i].m_nCommand);
  for (int id : {250, 251, 255, 256, 257, 258, 259, 270,  271,  274, 275, 276, 277,
                 278, 279, 280, 290, 320, 321, 325, 1900, 1999, 119, 696, 635})
    ids.push_back(id);
  // Every dialog is cancelled and no address reaches a browser.
  SetModalDialogHook([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
  SetExternalUrlHook([](const QUrl&) {});
  for (int id : ids) {
    s_Window->OnCommand(id);
    QApplication::processEvents();
  }
  SetModalDialogHook({});
  SetExternalUrlHook({});
  // The in-place boxes, a presentation, a regression test and the solves
  // the commands opened end here, as Escape and Stop end them.
  StopRegressionTest();
  StopAllSolving();
  CancelOpenBoxes();
  StopVariantPresentation();
  // What the commands changed (transforms, pastes, moves) is taken back, so
  // that the suite's later tests find the start position of the first
  // problem as before.
  for (int i = 0; i < 100 && !EditHistoryState().m_UndoStack.empty(); ++i) s_Window->OnCommand(CMD_UNDO_EDIT);
  EditHistoryState().m_RedoStack.clear();
  if (IsCurrentProblemChanged()) RevertCurrentProblemToEditorCopy();
  UndoAllMoves(true, true);
  if (!g_ProblemFile.m_mapProblems.empty()) GoToProblem(g_ProblemFile.m_mapProblems.begin()->first, true, false, true);
  WindowState().m_bPositionFixed = 1;
  ASSERT_NE(CurrentProblemOrNull(), nullptr);
  EXPECT_EQ(s_Window->windowTitle().left(9), QString("Tessarine"));
}

TEST_F(ProgramStartup, UnlistedCommandsDoNothing) {
  s_Window->OnCommand(286);
  s_Boxes->clear();
  s_Window->OnCommand(635);  // an accelerator that no table lists does nothing
  s_Window->OnCommand(130);
  EXPECT_TRUE(s_Boxes->empty());
}

TEST_F(ProgramStartup, BoardFlipAndPriorityTicks) {
  const std::uint8_t flipped = BoardView().m_bFlipped;
  s_Window->OnCommand(190);
  EXPECT_NE(BoardView().m_bFlipped, flipped);
  s_Window->OnCommand(190);
  EXPECT_EQ(BoardView().m_bFlipped, flipped);
  RefreshControls();
  // Start-up set the process below normal.
  EXPECT_TRUE(MainMenuItem(203)->isChecked());
  EXPECT_FALSE(MainMenuItem(202)->isChecked());
}

TEST_F(ProgramStartup, SetupModeTogglesAndChecksTheStartPosition) {
  TChessProblem* problem = CurrentProblemOrNull();
  ASSERT_NE(problem, nullptr);
  ASSERT_EQ(g_ShownBoard, problem->m_pStartBoard);
  if (WindowState().m_bPositionFixed) s_Window->OnCommand(137);  // enter
  EXPECT_FALSE(IsNotInSetupMode());
  s_Window->OnCommand(137);  // leave: the position is checked
  EXPECT_TRUE(IsNotInSetupMode());
  s_Window->OnCommand(137);  // enter again
  EXPECT_FALSE(IsNotInSetupMode());
  // A start position with three kings is refused when setup ends, with its
  // message; setup mode is left all the same.
  const std::uint8_t saved = problem->m_pStartBoard->m_ucSquares[0];
  problem->m_pStartBoard->m_ucSquares[0] = WHITE_KING;
  s_Boxes->clear();
  s_Window->OnCommand(137);
  EXPECT_TRUE(IsNotInSetupMode());
  ASSERT_EQ(s_Boxes->size(), 1u);
  EXPECT_EQ(s_Boxes->back().m_sText, "Illegal number of kings.");
  problem->m_pStartBoard->m_ucSquares[0] = saved;
  s_Window->OnCommand(137);
  EXPECT_FALSE(IsNotInSetupMode());
}

TEST_F(ProgramStartup, SecondInstanceIsNoticed) {
  // Each test process has its own runtime folder, so this run took the lock.
  EXPECT_EQ(ProcessInfo().m_bSecondInstance, 0);
  EXPECT_TRUE(AcquireSingleInstanceLock("tessarine"));
  // A second process asking for the same lock is refused while we hold it.
  const std::string lockPath = SingleInstanceLockPath("tessarine");
  const int fd = open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);
  close(fd);
}

}  // namespace

namespace {

TEST(ProgramShutdown, ClosingWritesTheLogLine) {
  TScratchWorkingDirectory dir;
  FinishProcess();
  const std::string log = TScratchWorkingDirectory::Read(dir.File("derozIDI.log"));
  EXPECT_TRUE(std::regex_search(
      log, std::regex(", " + std::to_string(getpid()) + ": Program close \\(/usr/bin/tessarine\\)\n$")))
      << log;
}

}  // namespace

namespace {

// A program started on an options.ini it cannot read runs on the defaults,
// says so once in the status line and once in the log, and never writes the
// file, not at start (the language) nor later (a language switch, the
// options dialog): every setting in it survives.
TEST(ProgramStartupSettings, UnreadableSettingsFileIsLeftAloneAndSaidOnce) {
  TScratchWorkingDirectory dir;
  const std::string options = dir.File("options.ini");
  const std::string text = "; kept\n[chess]\nLanguageId=0\nQuickMode=0\nAutoSaveMinutes=5\n";
  TScratchWorkingDirectory::Write(options, text);
  std::vector<TMessageBoxCall> boxes;
  SetMessageBoxHook([&boxes](const TMessageBoxCall& call) {
    boxes.push_back(call);
    return (call.m_uFlags & 0xF) == MB_YESNO || (call.m_uFlags & 0xF) == MB_YESNOCANCEL ? IDNO : IDCANCEL;
  });
  SetFileDialogHook([](bool, const std::string&) { return std::string(); });
  ResetSettingsToDefaults();
  {
    TUnreadableFile unreadable(options);
    if (!unreadable.Holds()) GTEST_SKIP() << "this process reads every file";
    InitializeProcess(dir.Path(), "", "/usr/bin/tessarine");
    auto window = std::make_unique<TMainWindow>();
    window->show();
    StartStartupThread(window.get());
    JoinStartupThread();
    EXPECT_EQ(g_LanguageId.load(), LANGUAGE_ENGLISH);
    EXPECT_EQ(g_Settings.QuickMode, 1);
    EXPECT_EQ(g_Settings.AutoSaveMinutes, 240);
    const std::string status = GetStatusText();
    EXPECT_EQ(status.rfind("The settings file options.ini could not be read", 0), 0u) << status;
    window->OnCommand(CMD_LANGUAGE_POLISH);
    EXPECT_EQ(g_LanguageId.load(), LANGUAGE_POLISH);
    window->OnCommand(CMD_LANGUAGE_ENGLISH);
    // Readable again, it is still not this run's to write.
    unreadable.Restore();
    SaveOptions();
    EXPECT_FALSE(WriteSetting("LanguageId", "2"));
    window.reset();
    EndStartedProgram();
  }
  SetMessageBoxHook(nullptr);
  SetFileDialogHook(nullptr);
  ResetSettingsToDefaults();
  EXPECT_EQ(TScratchWorkingDirectory::Read(options), text);
  const std::string log = TScratchWorkingDirectory::Read(dir.File("derozIDI.log"));
  const std::regex line(": Settings file could not be read, default settings used and the file left unchanged \\(" +
                        options + ": [^)]+\\)\n");
  EXPECT_EQ(std::distance(std::sregex_iterator(log.begin(), log.end(), line), std::sregex_iterator()), 1) << log;
  for (const TMessageBoxCall& box : boxes) ADD_FAILURE() << "unexpected box: " << box.m_sText;
}

}  // namespace
