// The walk of the regression test, as the window and the console tool run
// it, with a driver that stops the test where a case says: a test that
// stops before its end names the problem it cut off and the problems it
// never started, so that its log never reads like a passed one.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "board/fen_placement.h"
#include "board/position_type.h"
#include "problem/chess_problem.h"
#include "problem/problem_file.h"
#include "problem/problem_file_reader.h"
#include "register/register_log_directory.h"
#include "scoped_global_register.h"
#include "session/regression_test.h"
#include "session/solve_session.h"
#include "temp_folder.h"

namespace {

// Where the driver turns the test off: during the n-th solve (its result
// line is then not written, as a stopped solve writes none), or after the
// n-th pass has ended. 0: never.
struct TStopPoint {
  int m_nDuringSolve = 0;
  int m_nAfterPass = 0;
  int m_nShowRefused = 0;  // the n-th showing of a problem fails
};

class TStoppingDriver final : public IRegressionDriver {
 public:
  explicit TStoppingDriver(TStopPoint stop) : m_Stop(stop) {}

  bool IsOn() override { return m_bOn; }
  bool ShowProblem(TChessProblem*) override { return ++m_nShown != m_Stop.m_nShowRefused; }
  void Solve(TChessProblem* problem, bool) override {
    if (++m_nSolves == m_Stop.m_nDuringSolve) {
      m_bOn = false;
      return;
    }
    WriteRegressionLogLine(problem, "[1thrd(s)] Test #" + std::to_string(problem->m_nId) + " M" +
                                        std::to_string(problem->m_bMirrored) + " ok (1 msec).\n");
  }
  bool TablebaseCovers(const TChessProblem*) override { return true; }
  // The fixtures ask for no main-variant checks.
  bool LastShownMove(TShownMove&) override { return false; }
  void AnalyseShownPosition(TChessProblem*, bool) override {}
  void EndPass(TChessProblem*) override {
    if (++m_nPasses == m_Stop.m_nAfterPass) m_bOn = false;
  }

 private:
  TStopPoint m_Stop;
  bool m_bOn = true;
  int m_nShown = 0;
  int m_nSolves = 0;
  int m_nPasses = 0;
};

// Three problems; the second may not be mirrored.
const char* const kCollection =
    "UTF-8\n"
    "1 #2\n{\n\tDescription: one\n\tFEN: 8/4N3/4R1Bk/5K2/1p6/7p/6b1/1Q6\n}\n"
    "2 #2 NoMirror\n{\n\tDescription: two\n\tFEN: 6k1/4Rpp1/7R/8/8/3r4/5K2/8\n}\n"
    "3 #2\n{\n\tDescription: three\n\tFEN: 1k6/6P1/R7/2R5/8/8/8/5K2\n}\n";

class RegressionWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRegisterLogDirectory(m_Folder.Path().string());
    ReadProblemTextInto(kCollection, m_Collection);
    for (const auto& [id, problem] : m_Collection.m_mapProblems) m_vProblems.push_back(problem);
  }
  void TearDown() override { SetRegisterLogDirectory(""); }

  std::vector<std::string> LogLines() const {
    std::istringstream in(TTempFolder::Read(m_Folder.File(REGRESSION_LOG)));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  TTempFolder m_Folder;
  TChessProblemFile m_Collection;
  std::vector<TChessProblem*> m_vProblems;
};

TEST_F(RegressionWalk, AStoppedTestNamesTheProblemItCutOffAndTheProblemsNotRun) {
  const struct {
    const char* name;
    bool mirror;
    TStopPoint stop;
    std::vector<std::string> lines;
  } cases[] = {
      {"a test that runs to its end",
       true,
       {},
       {"[1thrd(s)] Test #1 M0 ok (1 msec).", "[1thrd(s)] Test #1 M1 ok (1 msec).",
        "[1thrd(s)] Test #2 M0 ok (1 msec).", "[1thrd(s)] Test #3 M0 ok (1 msec).",
        "[1thrd(s)] Test #3 M1 ok (1 msec)."}},
      {"stopped while the second problem is solved",
       false,
       {.m_nDuringSolve = 2},
       {"[1thrd(s)] Test #1 M0 ok (1 msec).", "Test #2 M0 stopped.", "Regression test stopped: 1 problem(s) not run."}},
      {"stopped in the mirror pass",
       true,
       {.m_nDuringSolve = 2},
       {"[1thrd(s)] Test #1 M0 ok (1 msec).", "Test #1 M1 stopped.", "Regression test stopped: 2 problem(s) not run."}},
      {"stopped after the first pass, before the mirror pass",
       true,
       {.m_nAfterPass = 1},
       {"[1thrd(s)] Test #1 M0 ok (1 msec).", "Test #1 M1 stopped.", "Regression test stopped: 2 problem(s) not run."}},
      // The second problem has no mirror pass to cut off.
      {"stopped between two problems",
       true,
       {.m_nAfterPass = 3},
       {"[1thrd(s)] Test #1 M0 ok (1 msec).", "[1thrd(s)] Test #1 M1 ok (1 msec).",
        "[1thrd(s)] Test #2 M0 ok (1 msec).", "Regression test stopped: 1 problem(s) not run."}},
      {"stopped in the last problem",
       false,
       {.m_nDuringSolve = 3},
       {"[1thrd(s)] Test #1 M0 ok (1 msec).", "[1thrd(s)] Test #2 M0 ok (1 msec).", "Test #3 M0 stopped.",
        "Regression test stopped: 0 problem(s) not run."}},
      {"a problem that cannot be shown",
       false,
       {.m_nShowRefused = 2},
       {"[1thrd(s)] Test #1 M0 ok (1 msec).", "Test #2 M0 stopped.", "Regression test stopped: 1 problem(s) not run."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartRegressionLog();
    TStoppingDriver driver(c.stop);
    const TRegressionStop stop = RunRegressionTest(m_vProblems, c.mirror, driver);
    EXPECT_EQ(LogLines(), c.lines);
    EXPECT_EQ(stop.m_bStopped, c.lines.back().starts_with("Regression test stopped"));
    // A pass cut off gives its problem back as it was.
    for (const TChessProblem* problem : m_vProblems) {
      EXPECT_EQ(problem->m_bMirrored, 0);
      EXPECT_EQ(problem->m_wsDescription.find("Mirror"), std::string::npos);
    }
    EXPECT_EQ(GetFenString(m_vProblems[0]->m_pStartBoard, true), "8/4N3/4R1Bk/5K2/1p6/7p/6b1/1Q6");
  }
}

TEST_F(RegressionWalk, TheStopRecordSaysWhereTheTestStopped) {
  TStoppingDriver driver({.m_nDuringSolve = 2});
  const TRegressionStop stop = RunRegressionTest(m_vProblems, true, driver);
  EXPECT_TRUE(stop.m_bStopped);
  EXPECT_EQ(stop.m_nProblem, 1);
  EXPECT_EQ(stop.m_nPass, 1);
  EXPECT_EQ(stop.m_nNotRun, 2u);
  TStoppingDriver between({.m_nAfterPass = 3});
  const TRegressionStop later = RunRegressionTest(m_vProblems, true, between);
  EXPECT_TRUE(later.m_bStopped);
  EXPECT_EQ(later.m_nProblem, 0);
  EXPECT_EQ(later.m_nNotRun, 1u);
}

}  // namespace

namespace {

// Writes the lines a case gives each problem and pass, as the solve and
// the main-variant checks would.
class TScriptedDriver final : public IRegressionDriver {
 public:
  explicit TScriptedDriver(std::map<std::pair<std::int32_t, int>, std::string> lines) : m_Lines(std::move(lines)) {}

  bool IsOn() override { return true; }
  bool ShowProblem(TChessProblem*) override { return true; }
  void Solve(TChessProblem* problem, bool) override {
    const auto it = m_Lines.find({problem->m_nId, problem->m_bMirrored});
    if (it != m_Lines.end()) WriteRegressionLogLine(problem, it->second);
  }
  bool TablebaseCovers(const TChessProblem*) override { return true; }
  bool LastShownMove(TShownMove&) override { return false; }
  void AnalyseShownPosition(TChessProblem*, bool) override {}
  void EndPass(TChessProblem*) override {}

 private:
  std::map<std::pair<std::int32_t, int>, std::string> m_Lines;
};

// The tally of a test that ran to its end is what its log says of each
// problem: every line "ok" passes it, any failure fails it (in either pass,
// a result line or a check), and a problem with no verdict is unchecked.
TEST_F(RegressionWalk, TheTallyCountsEachProblemByItsLinesInTheLog) {
  // A line written before the test began belongs to no problem.
  StartRegressionLog();
  WriteRegressionLogLine(nullptr, "[1thrd(s)] Test #9 M0 failed: an older line\n");
  TScriptedDriver driver({{{1, 0}, "[1thrd(s)] Test #1 M0 ok (1 msec).\n"},
                          {{1, 1}, "[1thrd(s)] Test #1 M1 failed:\n\tfound:\n1. Qb1-b2\n\tshould be:\n1. Kf5-f6\n"},
                          {{2, 0}, "[1thrd(s)] Prob.#2 M0 Rh6-h8 (1 msec).\n"},
                          {{3, 0},
                           "[1thrd(s)] Test #3 M0 ok (1 msec).\nFailed: Error in best defence:\n\nexpected "
                           "Kb8-c7\nfound Kb8-b7\n"},
                          {{3, 1}, "[1thrd(s)] Test #3 M1 ok (1 msec).\n"}});
  TRegressionTally tally;
  const TRegressionStop stop = RunRegressionTest(m_vProblems, true, driver, &tally);
  EXPECT_FALSE(stop.m_bStopped);
  EXPECT_EQ(tally.m_nPassed, 0u);
  EXPECT_EQ(tally.m_vFailed, (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(tally.m_nUnchecked, 1u);
  // Both passes ok, and a requirement not met.
  StartRegressionLog();
  TScriptedDriver passing({{{1, 0}, "[1thrd(s)] Test #1 M0 ok (1 msec).\n"},
                           {{1, 1}, "[1thrd(s)] Test #1 M1 ok (1 msec).\n"},
                           {{3, 0}, "[1thrd(s)] Test #3 M0 ok (1 msec) - ExpectedSortWhiteMovesOnly.\n"}});
  TRegressionTally second;
  RunRegressionTest(m_vProblems, false, passing, &second);
  EXPECT_EQ(second.m_nPassed, 2u);
  EXPECT_TRUE(second.m_vFailed.empty());
  EXPECT_EQ(second.m_nUnchecked, 1u);
  // Cut off by a stop, a problem is not counted.
  StartRegressionLog();
  TStoppingDriver stopping({.m_nDuringSolve = 2});
  TRegressionTally third;
  RunRegressionTest(m_vProblems, false, stopping, &third);
  EXPECT_EQ(third.m_nPassed, 1u);
  EXPECT_TRUE(third.m_vFailed.empty());
  EXPECT_EQ(third.m_nUnchecked, 0u);
}

}  // namespace

namespace {

// Solves every problem with an "ok" line; the tablebase knows nothing.
class TNoTablebaseDriver final : public IRegressionDriver {
 public:
  bool IsOn() override { return true; }
  bool ShowProblem(TChessProblem*) override { return true; }
  void Solve(TChessProblem* problem, bool) override {
    WriteRegressionLogLine(problem, "[1thrd(s)] Test #" + std::to_string(problem->m_nId) + " M0 ok (1 msec).\n");
  }
  bool TablebaseCovers(const TChessProblem*) override { return false; }
  bool LastShownMove(TShownMove&) override { return false; }
  void AnalyseShownPosition(TChessProblem*, bool) override {}
  void EndPass(TChessProblem*) override {}
};

// A problem that requires tablebase answers is covered by the global
// register only as the search's root would use it: a register read from
// disk does not cover a line shorter than 13 plies.
TEST_F(RegressionWalk, RequiredTablebaseIsCoveredByTheRegisterAsTheRootUsesIt) {
  const char* const collection =
      "UTF-8\n"
      "1 #6 RequiresSyzygy\n{\n\tDescription: short\n\tFEN: k7/8/2K5/8/8/8/8/1Q6\n}\n"
      "2 #7 RequiresSyzygy\n{\n\tDescription: long\n\tFEN: k7/8/2K5/8/8/8/8/1Q6\n}\n";
  TChessProblemFile file;
  ReadProblemTextInto(collection, file);
  std::vector<TChessProblem*> problems;
  for (const auto& [id, problem] : file.m_mapProblems) {
    ASSERT_TRUE(EnsureSearchContext(problem->m_pStartBoard));
    problems.push_back(problem);
  }
  ASSERT_EQ(problems.size(), 2u);
  ScopedRegister queen(GetPosType(problems[0]->m_pStartBoard));
  queen.Get().m_pDiskFile = stdout;  // stands for an open data file; never read
  StartRegressionLog();
  TNoTablebaseDriver driver;
  RunRegressionTest(problems, false, driver, nullptr);
  queen.Get().m_pDiskFile = nullptr;
  std::istringstream in(TTempFolder::Read(m_Folder.File(REGRESSION_LOG)));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::vector<std::string> expected = {"RequiresSyzygy not satisfied", "[1thrd(s)] Test #2 M0 ok (1 msec)."};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(queen.Pins(), 0);
}

}  // namespace
