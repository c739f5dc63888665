// What the window reports of a solve: the status line and the program log
// tell a stopped solve from one that found no solution, the clock, the
// status line and the log show one time (pauses and questions left out),
// and the progress panel's figures only move forward.

#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "command_window_fixture.h"
#include "gui/problem_clock.h"
#include "gui/result_texts.h"
#include "gui/solve_thread.h"
#include "gui/solving_commands.h"

namespace {

using TClock = std::chrono::steady_clock;

// A mate in two without solution (Qc7+ is the try: Kxc7).
constexpr std::int32_t kNoSolution = 1;
// The king in the centre: rook and king need more than twelve moves.
constexpr std::int32_t kLongWithoutKey = 6;
// Two rooks against the king in the centre: every White move mates in
// seven, found one after another over a few seconds.
constexpr std::int32_t kManyKeys = 7;
// A mate in two set as a mate in three: all solutions in a moment.
constexpr std::int32_t kMateInThree = 9;
// Eighteen root moves and a deep stipulation: with two threads the engine
// asks for more.
constexpr std::int32_t kAsksForThreads = 10;
// Somewhere to look while a solve goes on.
constexpr std::int32_t kElsewhere = 8;

std::string ReportCollection() {
  return "UTF-8\n"
         "1 #2\n{\n\tDescription: No mate in two\n\tFEN: 8/1k1P4/8/P7/5Q2/8/8/K7\n}\n"
         "6 #12\n{\n\tDescription: No mate in twelve\n\tFEN: 8/8/8/4k3/8/8/8/R3K3\n}\n"
         "7 #7\n{\n\tDescription: Two rooks\n\tFEN: 8/8/8/8/3k4/8/8/R3K2R\n}\n"
         "8 #2\n{\n\tDescription: Elsewhere\n\tFEN: 6k1/4Rpp1/7R/8/8/3r4/5K2/8\n}\n"
         "10 #10\n{\n\tDescription: Rook and pawn\n\tFEN: 8/8/8/4k3/8/8/7P/R3K3\n}\n"
         "9 #3\n{\n\tDescription: Mate in two as a three-mover\n\tFEN: k7/8/2K5/8/8/8/8/7R\n}\n";
}

std::string ReadLog() {
  std::ifstream in(ProcessInfo().m_sGuiLogPath);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The milliseconds of the status line's " (<seconds> sec.)"; -1 without.
std::int64_t StatusMilliseconds(const std::string& status) {
  const std::size_t end = status.rfind(" sec.)");
  const std::size_t open = status.rfind(" (", end);
  if (end == std::string::npos || open == std::string::npos) return -1;
  const std::string number = status.substr(open + 2, end - open - 2);
  const std::size_t dot = number.find('.');
  std::int64_t ms = std::stoll(number.substr(0, dot)) * 1000;
  if (dot != std::string::npos) {
    std::string fraction = number.substr(dot + 1);
    fraction.resize(3, '0');
    ms += std::stoll(fraction);
  }
  return ms;
}

// The program and the test each count whole milliseconds of their own: sums
// of their spans may differ by a few.
constexpr std::int64_t kRoundingMs = 5;

std::int64_t MillisecondsSince(TClock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start).count();
}

// Serves the window's events for the time given.
void ServeFor(std::chrono::milliseconds time) {
  QEventLoop loop;
  QTimer::singleShot(time, &loop, &QEventLoop::quit);
  loop.exec();
}

struct TPanelFigures {
  double m_dPercent = 0;
  std::uint64_t m_ullPositions = 0;
  bool m_bShown = false;
};

TPanelFigures PanelFigures() {
  std::lock_guard<TCriticalSection> guard(GuiLocks().m_ProgressPanel);
  const TProgressPanel& panel = ProgressPanel();
  return {panel.m_fShownPercent, panel.m_ullShownPositions, panel.m_bHasSnapshot != 0};
}

}  // namespace

class SolveReport : public CommandWindowTest {
 protected:
  std::string CollectionText() const override { return ReportCollection(); }

  void SetUp() override {
    CommandWindowTest::SetUp();
    m_ullThreadsBefore = ProcessInfo().m_ullThreadsPerLevel;
    ProcessInfo().m_ullThreadsPerLevel = 1;
  }
  void TearDown() override {
    if (IsCurrentProblemBusy()) Command(CMD_STOP);
    ServeUntil([] { return !Presentation().m_bAnimationRunning.load(); }, std::chrono::seconds(10));
    ProcessInfo().m_ullThreadsPerLevel = m_ullThreadsBefore;
    CommandWindowTest::TearDown();
  }

  // Starts the problem at its start position; false when it is not solving.
  bool StartFresh(std::int32_t id, int command) {
    GoTo(id);
    if (g_ShownBoard != Shown()->m_pStartBoard) ShowBoard(Shown()->m_pStartBoard, true, false);
    Shown()->m_shQuickerMateDepth = 0;  // the full search reaches the reporting depth
    Command(command);
    return IsCurrentProblemBusy();
  }
  void WaitForTheEnd() {
    ASSERT_TRUE(ServeUntil([] { return !IsCurrentProblemBusy() && !Presentation().m_bAnimationRunning.load(); }))
        << "the solve did not end";
  }

  std::uint64_t m_ullThreadsBefore = 1;
};

// In each language the status line says whether the solve was stopped (and
// what it proved so far) or finished without a solution; the program log
// writes the same text under its own heading for each.
TEST_F(SolveReport, StoppedAndUnsolvedSolvesSayWhichTheyWere) {
  struct TCase {
    std::int32_t language;
    const char* noSolution;
    const char* stopped;
    const char* stoppedWithKeys;
  };
  const TCase cases[] = {
      {LANGUAGE_ENGLISH, "Not found any solutions for #2 (", "Stopped before any solution was found (",
       "Stopped; solutions found so far: "},
      {LANGUAGE_POLISH, "Nie znaleziono żadnych rozwiązań dla #2 (", "Zatrzymano przed znalezieniem rozwiązania (",
       "Zatrzymano; znalezione dotychczas rozwiązania: "},
      {LANGUAGE_UKRAINIAN, "Не знайдено жодних розв'язків для #2 (", "Зупинено до знаходження розв'язку (",
       "Зупинено; знайдені досі розв'язки: "},
  };
  const auto boxesStartingWith = [this](const std::string& text) {
    return std::count_if(m_vMessages.begin(), m_vMessages.end(),
                         [&](const TMessageBoxCall& box) { return box.m_sText.rfind(text, 0) == 0; });
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.language);
    g_LanguageId.store(c.language);
    m_vMessages.clear();

    ASSERT_TRUE(StartFresh(kNoSolution, CMD_START));
    WaitForTheEnd();
    const std::string unsolved = GetStatusText();
    EXPECT_EQ(unsolved.rfind(c.noSolution, 0), 0u) << unsolved;
    EXPECT_GE(StatusMilliseconds(unsolved), 0) << unsolved;
    EXPECT_NE(ReadLog().find("Engine has completed: " + unsolved + "\n"), std::string::npos) << ReadLog();
    // The box tells it too, once.
    const std::string heading = std::string(c.noSolution).substr(0, std::string(c.noSolution).size() - 2);
    EXPECT_EQ(boxesStartingWith(heading), 1);

    ASSERT_TRUE(StartFresh(kLongWithoutKey, CMD_START));
    ServeFor(std::chrono::milliseconds(300));
    ASSERT_TRUE(IsCurrentProblemBusy()) << GetStatusText();
    Command(CMD_STOP);
    const std::string stopped = GetStatusText();
    EXPECT_EQ(stopped.rfind(c.stopped, 0), 0u) << stopped;
    EXPECT_GE(StatusMilliseconds(stopped), 0) << stopped;
    EXPECT_NE(ReadLog().find("Engine stopped: " + stopped + "\n"), std::string::npos) << ReadLog();
    EXPECT_EQ(ReadLog().find("Engine has completed: " + stopped), std::string::npos);

    ASSERT_TRUE(StartFresh(kManyKeys, CMD_START_ALL_SOLUTIONS));
    ASSERT_TRUE(ServeUntil([] { return !FoundSoFarText(kManyKeys).empty() || !IsCurrentProblemBusy(); }));
    ASSERT_TRUE(IsCurrentProblemBusy()) << "every key was found before the stop: " << GetStatusText();
    Command(CMD_STOP);
    WaitForTheEnd();
    ASSERT_FALSE(SolvingState().m_FoundKeyMoves.empty());
    const std::string keys =
        FormatSolutionMoves(Shown()->m_pStartBoard, {SolvingState().m_FoundKeyMoves.front()}, nullptr);
    const std::string withKeys = GetStatusText();
    EXPECT_EQ(withKeys.rfind(c.stoppedWithKeys + keys, 0), 0u) << withKeys;
    EXPECT_GE(StatusMilliseconds(withKeys), 0) << withKeys;
    EXPECT_NE(ReadLog().find("Engine stopped: " + withKeys + "\n"), std::string::npos) << ReadLog();
    // Neither stop was told as a solve without solution.
    EXPECT_EQ(boxesStartingWith(heading), 1);
  }
}

// A solve stopped while another problem is shown is reported as stopped in
// its box and the log, never as a solve that found nothing.
TEST_F(SolveReport, AStopOfAProblemNotShownIsNoNoSolution) {
  ASSERT_TRUE(StartFresh(kLongWithoutKey, CMD_START));
  m_nYesNoAnswer = IDNO;  // the solve goes on while the user looks elsewhere
  GoTo(kElsewhere);
  m_nYesNoAnswer = IDYES;
  ASSERT_TRUE(IsProblemBusy(kLongWithoutKey, true));
  m_vMessages.clear();
  StopSolvingAndWait(g_ProblemFile.m_mapProblems.at(kLongWithoutKey));
  ASSERT_TRUE(ServeUntil([] { return !IsProblemBusy(kLongWithoutKey, true); }));
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_EQ(m_vMessages.front().m_sText.find("No solution found"), std::string::npos) << m_vMessages.front().m_sText;
  EXPECT_NE(m_vMessages.front().m_sText.find("Stopped before any solution was found"), std::string::npos)
      << m_vMessages.front().m_sText;
  EXPECT_EQ(m_vMessages.front().m_sCaption.find("completed successfully"), std::string::npos);
  EXPECT_EQ(ReadLog().find("Engine has completed"), std::string::npos) << ReadLog();
  EXPECT_NE(ReadLog().find("Engine stopped: " + m_vMessages.front().m_sText), std::string::npos) << ReadLog();
}

// Run, pause, run: the clock and the status line show the same whole
// seconds, the pause left out of both; the log has the status line's time.
TEST_F(SolveReport, TheClockAndTheStatusLineLeaveThePauseOut) {
  const TClock::time_point start = TClock::now();
  ASSERT_TRUE(StartFresh(kLongWithoutKey, CMD_START));
  ServeFor(std::chrono::milliseconds(1200));
  Command(CMD_PAUSE);
  const TClock::time_point paused = TClock::now();
  ServeFor(std::chrono::milliseconds(2500));
  const std::int64_t pause = MillisecondsSince(paused);
  Command(CMD_RESUME);
  ServeFor(std::chrono::milliseconds(1200));
  ASSERT_TRUE(IsCurrentProblemBusy()) << GetStatusText();
  Command(CMD_STOP);
  const std::int64_t wall = MillisecondsSince(start);
  const std::string status = GetStatusText();
  const std::int64_t shown = StatusMilliseconds(status);
  ASSERT_GE(shown, 0) << status;
  EXPECT_EQ(ProblemClockSeconds(kLongWithoutKey), shown / 1000) << status;
  EXPECT_LE(shown + pause, wall + kRoundingMs) << status;
  EXPECT_NE(ReadLog().find(status + "\n"), std::string::npos) << ReadLog();
}

// The engine's question about another thread count stops the clock until
// it is answered, and its time is not in the reported time.
TEST_F(SolveReport, TheClockStandsWhileTheThreadQuestionWaits) {
  ProcessInfo().m_ullThreadsPerLevel = 2;
  constexpr auto kAnswerTime = std::chrono::milliseconds(2300);
  std::int64_t askedAt = -1, answeredAt = -1, questionTime = -1;
  int questions = 0;
  SetMessageBoxHook([&](const TMessageBoxCall& call) {
    m_vMessages.push_back(call);
    if (call.m_sText.find("Engine wants to force a different number of threads") == std::string::npos) return IDOK;
    ++questions;
    const TClock::time_point asked = TClock::now();
    askedAt = ProblemClockSeconds(kAsksForThreads);
    ServeFor(kAnswerTime);
    answeredAt = ProblemClockSeconds(kAsksForThreads);
    questionTime = MillisecondsSince(asked);
    return IDYES;
  });
  const TClock::time_point start = TClock::now();
  ASSERT_TRUE(StartFresh(kAsksForThreads, CMD_START));
  ASSERT_TRUE(ServeUntil([&] { return questions != 0 || !IsCurrentProblemBusy(); }));
  ASSERT_EQ(questions, 1) << "the engine did not ask: " << GetStatusText();
  EXPECT_GE(askedAt, 0);
  ServeFor(std::chrono::milliseconds(500));
  Command(CMD_STOP);
  const std::int64_t wall = MillisecondsSince(start);
  EXPECT_EQ(answeredAt, askedAt);
  const std::string status = GetStatusText();
  const std::int64_t shown = StatusMilliseconds(status);
  ASSERT_GE(shown, 0) << status;
  EXPECT_LE(shown + questionTime, wall + kRoundingMs) << status;
  EXPECT_EQ(ProblemClockSeconds(kAsksForThreads), shown / 1000) << status;
}

// While a solve runs, with several threads and with one, the panel's
// percentage leaves 0 as root moves are done and never falls, and its
// positions count never falls.
TEST_F(SolveReport, TheProgressFiguresOnlyMoveForward) {
  constexpr auto kWatch = std::chrono::seconds(3);
  struct TCase {
    std::uint64_t threads;
    std::int32_t problem;
    int command;
  };
  // Several threads first: a one-thread solve of the problem must not be
  // what sets the percentage going.
  const TCase cases[] = {{4, kLongWithoutKey, CMD_START},
                         {4, kManyKeys, CMD_START_ALL_SOLUTIONS},
                         {1, kLongWithoutKey, CMD_START},
                         {1, kManyKeys, CMD_START_ALL_SOLUTIONS}};
  for (const TCase& c : cases) {
    SCOPED_TRACE("threads " + std::to_string(c.threads) + ", problem " + std::to_string(c.problem));
    ProcessInfo().m_ullThreadsPerLevel = c.threads;
    ASSERT_TRUE(StartFresh(c.problem, c.command));
    const TClock::time_point start = TClock::now();
    TPanelFigures last;
    std::string falls;
    bool moved = false;
    ServeUntil(
        [&] {
          const TPanelFigures now = PanelFigures();
          if (!now.m_bShown) return !IsCurrentProblemBusy();
          if (now.m_dPercent < last.m_dPercent || now.m_ullPositions < last.m_ullPositions)
            falls += std::to_string(last.m_dPercent) + "% " + std::to_string(last.m_ullPositions) + " -> " +
                     std::to_string(now.m_dPercent) + "% " + std::to_string(now.m_ullPositions) + "; ";
          last = now;
          moved = moved || now.m_dPercent > 0;
          return (moved && TClock::now() - start > kWatch) || !IsCurrentProblemBusy();
        },
        std::chrono::seconds(120));
    if (IsCurrentProblemBusy()) Command(CMD_STOP);
    WaitForTheEnd();
    EXPECT_TRUE(moved) << "the percentage stayed at " << last.m_dPercent << " for two minutes";
    EXPECT_TRUE(falls.empty()) << falls;
  }
}

// A complete solve has done every root move: its percentage ends above 0
// and at most 100, and so does the next solve of the same problem.
TEST_F(SolveReport, EachCompleteSolveEndsWithinAHundredPercent) {
  for (const std::uint64_t threads : {4u, 1u}) {
    ProcessInfo().m_ullThreadsPerLevel = threads;
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE("threads " + std::to_string(threads) + ", solve " + std::to_string(round));
      ASSERT_TRUE(StartFresh(kMateInThree, CMD_START_ALL_SOLUTIONS));
      WaitForTheEnd();
      ASSERT_FALSE(SolvingState().m_FoundKeyMoves.empty()) << GetStatusText();
      const float percent = Shown()->m_fProgressPercent.load();
      EXPECT_GT(percent, 0.0f);
      EXPECT_LE(percent, 100.0f);
    }
  }
}

// On the screen the two ends read differently: the status line under the
// board after a solve without solution is not the one after a stop. Both
// windows are saved for a look when TESSARINE_SCREENSHOT_DIR names a folder.
TEST_F(SolveReport, TheWindowShowsAStopAndNoSolutionApart) {
  const auto statusStrip = [this] {
    const QImage canvas = m_Window->Canvas()->grab().toImage();
    const TRect& panel = ProgressPanel().m_PanelRect;
    return canvas.copy(QRect(panel.left, panel.top, panel.right - panel.left, panel.bottom - panel.top));
  };
  ASSERT_TRUE(StartFresh(kNoSolution, CMD_START));
  WaitForTheEnd();
  const QImage unsolved = m_Window->grab().toImage();
  const QImage unsolvedStrip = statusStrip();
  ASSERT_TRUE(StartFresh(kLongWithoutKey, CMD_START));
  ServeFor(std::chrono::milliseconds(300));
  Command(CMD_STOP);
  WaitForTheEnd();
  const QImage stopped = m_Window->grab().toImage();
  const QImage stoppedStrip = statusStrip();
  ASSERT_FALSE(unsolvedStrip.isNull());
  EXPECT_TRUE(unsolvedStrip != stoppedStrip);
  if (const char* folder = std::getenv("TESSARINE_SCREENSHOT_DIR")) {
    unsolved.save(QString::fromUtf8((std::string(folder) + "/no_solution.png").c_str()));
    stopped.save(QString::fromUtf8((std::string(folder) + "/stopped.png").c_str()));
  }
}
