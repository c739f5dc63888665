// The window's regression test: started from the menu it solves every
// problem of the collection on its own thread and writes the log; it is
// refused while something is solved, and the shown problem's unsaved
// changes are never thrown away without the usual question.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "command_window_fixture.h"
#include "gui/solve_thread.h"

namespace {

// Two mates in two with their answers; the second has a castling key.
const char* const kRegressionCollection =
    "UTF-8\n"
    "1 #2\n{\n\tDescription: Sample one\n\tFEN: 8/4N3/4R1Bk/5K2/1p6/7p/6b1/1Q6\n\tAnswer: Kf5-f6\n}\n"
    "2 #2\n{\n\tDescription: Castling key\n\tFEN: 8/2q5/8/8/1Q6/1Q1R4/p1q5/k3K2R\n\tAnswer: 0-0\n}\n";

class RegressionCommands : public CommandWindowTest {
 protected:
  std::string CollectionText() const override { return kRegressionCollection; }

  void SetUp() override {
    CommandWindowTest::SetUp();
    // The log is written where the program runs.
    m_OldDirectory = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    // Answers by question: the mirror question, then the save question.
    SetMessageBoxHook([this](const TMessageBoxCall& call) {
      m_vMessages.push_back(call);
      if (call.m_sText.rfind("Regression tests are usually", 0) == 0) return m_nMirrorAnswer;
      if (call.m_sText.rfind("There are changes in the current problem.", 0) == 0) return m_nSaveAnswer;
      return IDOK;
    });
  }
  void TearDown() override {
    WaitForTheTest();
    if (WatchedThreads().m_RegressionThread.joinable()) WatchedThreads().m_RegressionThread.join();
    std::filesystem::current_path(m_OldDirectory);
    CommandWindowTest::TearDown();
  }

  static void WaitForTheTest() {
    ASSERT_TRUE(ServeUntil([] { return WatchedThreads().m_bRegressionThreadBusy.load() == 0; }));
  }
  std::vector<std::string> LogLines() const {
    std::istringstream in(TScratchWorkingDirectory::Read(m_Dir.File("RegressionTest.log")));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  bool WasAsked(const char* start) const {
    for (const TMessageBoxCall& call : m_vMessages)
      if (call.m_sText.rfind(start, 0) == 0) return true;
    return false;
  }

  std::filesystem::path m_OldDirectory;
  int m_nMirrorAnswer = IDYES;
  int m_nSaveAnswer = IDNO;
};

TEST_F(RegressionCommands, TheTestSolvesEveryProblemAndSkipsTheMirroredCastling) {
  Command(CMD_REGRESSION_TEST);
  WaitForTheTest();
  EXPECT_EQ(WatchedThreads().m_bRegressionRunning.load(), 0);
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("] Test #1 M0 ok ("), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("] Test #1 M1 ok ("), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("] Test #2 M0 ok ("), std::string::npos) << lines[2];
  // The end is told as the log tells it.
  EXPECT_EQ(GetStatusText(), "Regression test complete: 2 passed, 0 failed.");
  // Every problem is as it was: the mirror pass gave back the board and
  // the description.
  EXPECT_EQ(g_ProblemFile.m_mapProblems.at(1)->m_wsDescription, "Sample one");
  EXPECT_FALSE(IsCurrentProblemChanged());
}

// GUICHECK replays the main variant after the solve, on the board as the
// user would: Black's defence and White's continuation are analysed in turn
// and a move the variant does not have is logged with the one it has.
class GuiCheckRegression : public RegressionCommands {
 protected:
  std::string CollectionText() const override {
    // After g8=Q+ Black has ...Kb7 alone, and White mates by Qa8 or Qc8.
    const std::string block = "\n//!ENDVARIANTS\n{\n\tFEN: 1k6/6P1/R7/2R5/8/8/8/5K2\n}\n";
    return "UTF-8\n1 #2 GUICHECK\n//!VARIANTS\n//!{Main variant} g7-g8Q Kb8-b7 Qg8-c8" + block +
           "2 #2 GUICHECK\n//!VARIANTS\n//!{Main variant} g7-g8Q Kb8-c7 Qg8-a8" + block;
  }
};

TEST_F(GuiCheckRegression, TheChecksCompareTheAnalysesWithTheMainVariant) {
  m_nMirrorAnswer = IDNO;
  Command(CMD_REGRESSION_TEST);
  WaitForTheTest();
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 10u) << TScratchWorkingDirectory::Read(m_Dir.File("RegressionTest.log"));
  EXPECT_NE(lines[0].find("] Test #1 M0 ok ("), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("] Test #2 M0 ok ("), std::string::npos) << lines[1];
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
            (std::vector<std::string>{"Failed: Error in best defence:", "", "expected Kb8-c7", "found Kb8-b7",
                                      "Failed: Error in auxMate:", "", "expected Qg8-a8", "found Qg8-c8"}));
  // The test takes back every move it played.
  EXPECT_EQ(g_ShownBoard, Shown()->m_pStartBoard);
  // A check that failed fails its problem.
  EXPECT_EQ(GetStatusText(), "Regression test complete: 1 passed, 1 failed (problem(s) 2).");
}

// Problems that pass, fail and have nothing to check against: the status
// line at the end says how many passed and which failed, in every language.
class TalliedRegression : public RegressionCommands {
 protected:
  std::string CollectionText() const override {
    return "UTF-8\n"
           "1 #2\n{\n\tFEN: 8/4N3/4R1Bk/5K2/1p6/7p/6b1/1Q6\n\tAnswer: Kf5-f6\n}\n"
           "2 #2\n{\n\tFEN: 8/4N3/4R1Bk/5K2/1p6/7p/6b1/1Q6\n\tAnswer: Qb1-b2\n}\n"
           "3 #2\n{\n\tFEN: 6k1/4Rpp1/7R/8/8/3r4/5K2/8\n}\n"
           "4 #2\n{\n\tFEN: 8/4N3/4R1Bk/5K2/1p6/7p/6b1/1Q6\n\tAnswer: Kf5-f6\n}\n";
  }
};

TEST_F(TalliedRegression, TheEndSaysHowManyPassedAndWhichFailed) {
  m_nMirrorAnswer = IDNO;
  Command(CMD_REGRESSION_TEST);
  WaitForTheTest();
  const std::vector<std::string> lines = LogLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_NE(lines[0].find("] Test #1 M0 ok ("), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("] Test #2 M0 failed:"), std::string::npos) << lines[1];
  EXPECT_EQ(GetStatusText(), "Regression test complete: 2 passed, 1 failed (problem(s) 2), 1 not checked.");
  Command(CMD_LANGUAGE_POLISH);
  EXPECT_EQ(GetStatusText(),
            "Test regresyjny zakończony: zaliczone: 2, niezaliczone: 1 (problemy 2), niesprawdzone: 1.");
  Command(CMD_LANGUAGE_UKRAINIAN);
  EXPECT_EQ(GetStatusText(), "Регресійний тест завершено: пройдено: 2, не пройдено: 1 (задачі 2), не перевірено: 1.");
  Command(CMD_LANGUAGE_ENGLISH);
}

TEST_F(RegressionCommands, ItIsRefusedWhileAProblemIsBeingSolved) {
  BusyState().m_BusyProblems.m_setIds.insert(2);
  for (int command : {CMD_REGRESSION_TEST, CMD_QUICK_REGRESSION_TEST}) {
    m_vMessages.clear();
    Command(command);
    ASSERT_EQ(m_vMessages.size(), 1u);
    EXPECT_EQ(m_vMessages[0].m_sText, "Solving is pending.");
    EXPECT_EQ(WatchedThreads().m_bRegressionRunning.load(), 0);
  }
  BusyState().m_BusyProblems.m_setIds.clear();
}

TEST_F(RegressionCommands, UnsavedChangesAreAskedAboutBeforeTheTestStarts) {
  Shown()->m_wsDescription = "Changed by the user";
  ASSERT_TRUE(IsCurrentProblemChanged());
  // Cancel: no test, the changes stay.
  m_nSaveAnswer = IDCANCEL;
  Command(CMD_REGRESSION_TEST);
  EXPECT_TRUE(WasAsked("There are changes in the current problem."));
  EXPECT_EQ(WatchedThreads().m_bRegressionThreadBusy.load(), 0);
  EXPECT_EQ(Shown()->m_wsDescription, "Changed by the user");
  // Yes: saved first, then tested.
  m_nSaveAnswer = IDYES;
  m_nMirrorAnswer = IDNO;
  Command(CMD_REGRESSION_TEST);
  WaitForTheTest();
  EXPECT_EQ(ReadSaved().m_mapProblems.at(1)->m_wsDescription, "Changed by the user");
  EXPECT_EQ(LogLines().size(), 2u);
}

// Moving to another problem while a test runs asks about the changes as
// always: a No keeps nothing, a Cancel keeps the problem and its changes.
TEST_F(RegressionCommands, ChangesAreNeverDiscardedUnaskedWhileATestRuns) {
  WatchedThreads().m_bRegressionRunning.store(1);
  Shown()->m_wsDescription = "Changed by the user";
  m_nSaveAnswer = IDCANCEL;
  GoToProblem(2, true, false, true);
  WatchedThreads().m_bRegressionRunning.store(0);
  EXPECT_TRUE(WasAsked("There are changes in the current problem."));
  EXPECT_EQ(Shown()->m_nId, 1);
  EXPECT_EQ(Shown()->m_wsDescription, "Changed by the user");
}

// A mate in two, a rook ending with no mate in ten that takes long, and
// a mate in two that the stopped test never reaches.
const char* const kStoppedCollection =
    "UTF-8\n"
    "1 #2\n{\n\tFEN: 8/4N3/4R1Bk/5K2/1p6/7p/6b1/1Q6\n\tAnswer: Kf5-f6\n}\n"
    "2 #10\n{\n\tFEN: 8/8/8/4k3/8/8/8/R3K3\n}\n"
    "3 #2\n{\n\tFEN: 6k1/4Rpp1/7R/8/8/3r4/5K2/8\n}\n";

class StoppedRegressionTest : public RegressionCommands {
 protected:
  std::string CollectionText() const override { return kStoppedCollection; }
};

// Stopped while the second problem is solved, the test says so in its log
// and on the status line (in every language): the problem it stopped and
// how many it never ran.
TEST_F(StoppedRegressionTest, AStopNamesTheStoppedProblemAndTheProblemsNotRun) {
  m_nMirrorAnswer = IDNO;
  Command(CMD_REGRESSION_TEST);
  ASSERT_TRUE(ServeUntil([] {
    const TChessProblem* shown = CurrentProblemOrNull();
    return shown != nullptr && shown->m_nId == 2 && IsCurrentProblemBusy();
  }));
  Command(CMD_STOP);
  WaitForTheTest();
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("] Test #1 M0 ok ("), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], "Test #2 M0 stopped.");
  EXPECT_EQ(lines[2], "Regression test stopped: 1 problem(s) not run.");
  EXPECT_EQ(GetStatusText(), "Regression test stopped at problem 2; problem(s) not run: 1.");
  Command(CMD_LANGUAGE_POLISH);
  EXPECT_EQ(GetStatusText(), "Test regresyjny zatrzymany na problemie 2; nieuruchomione problemy: 1.");
  Command(CMD_LANGUAGE_UKRAINIAN);
  EXPECT_EQ(GetStatusText(), "Регресійний тест зупинено на задачі 2; не запущено задач: 1.");
  Command(CMD_LANGUAGE_ENGLISH);
}

}  // namespace
