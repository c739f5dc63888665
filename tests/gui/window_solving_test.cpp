// Solving from the window: the Start command solves the shown problem on a
// thread of its own, the status line shows the keys the brute-force
// reference confirms, the progress panel fills while the solve runs, and
// stop, pause and resume act on the running solve.

#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>

#include "../search/reference_check.h"
#include "board/move_text.h"
#include "command_window_fixture.h"
#include "gui/problem_clock.h"
#include "gui/program_icons.h"
#include "gui/progress_panel.h"
#include "gui/result_texts.h"
#include "gui/solve_thread.h"
#include "gui/solving_commands.h"
#include "move_test_helpers.h"
#include "problem/run_options.h"

namespace {

struct TSolvingCase {
  std::int32_t id;
  int moves;
  const char* fen;
};

// Composed positions whose keys the reference works out: one key, a
// promotion key, a dual, and no solution (Qc7+ is the try: Kxc7).
const TSolvingCase kTwoMovers[] = {
    {1, 2, "6k1/4Rpp1/7R/8/8/3r4/5K2/8"},
    {2, 2, "1k6/6P1/R7/2R5/8/8/8/5K2"},
    {3, 2, "8/4P3/8/6k1/4B3/6B1/5Q2/7K"},
    {4, 2, "8/1k1P4/8/P7/5Q2/8/8/K7"},
};
// A mate in two set as a mate in six: keys at every depth, and deep lines
// that report progress.
constexpr std::int32_t kLongWithKeys = 5;
// The king in the centre: rook and king need more than ten moves.
constexpr std::int32_t kLongWithoutKey = 6;
// Two rooks against the king in the centre: all solutions of a #7 take
// long enough to report.
constexpr std::int32_t kFewSeconds = 7;
// A selfmate whose position White mates directly in two.
constexpr std::int32_t kSelfmate = 9;

std::string SolvingCollection() {
  std::string text = "UTF-8\n";
  for (const TSolvingCase& c : kTwoMovers)
    text += std::to_string(c.id) + " #" + std::to_string(c.moves) + "\n{\n\tDescription: Problem " +
            std::to_string(c.id) + "\n\tFEN: " + c.fen + "\n}\n";
  text += "5 #6\n{\n\tDescription: Mate in two as a six-mover\n\tFEN: k7/8/2K5/8/8/8/8/7R\n}\n";
  text += "6 #10\n{\n\tDescription: No mate in ten\n\tFEN: 8/8/8/4k3/8/8/8/R3K3\n}\n";
  text += "7 #7\n{\n\tDescription: Two rooks\n\tFEN: 8/8/8/8/3k4/8/8/R3K2R\n}\n";
  text += "8 #2\n{\n\tDescription: Black in check\n\tFEN: 4k3/8/8/8/8/8/8/4R1K1\n}\n";
  text += "9 s#2\n{\n\tDescription: Selfmate\n\tFEN: k7/8/2K5/8/8/8/8/7R\n}\n";
  return text;
}

std::vector<std::string> CoordinateTexts(const std::vector<TMove>& moves) {
  std::vector<std::string> texts;
  for (const TMove& m : moves) texts.push_back(movetest::MoveText(m));
  std::sort(texts.begin(), texts.end());
  return texts;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool SnapshotHasLine() {
  std::lock_guard<TCriticalSection> guard(GuiLocks().m_ProgressPanel);
  return ProgressPanel().m_bHasSnapshot && !ProgressPanel().m_vItems.empty();
}

}  // namespace

class WindowSolving : public CommandWindowTest {
 protected:
  std::string CollectionText() const override { return SolvingCollection(); }

  void TearDown() override {
    // A solve still running is stopped before the window goes.
    if (IsCurrentProblemBusy()) Command(CMD_STOP);
    ServeUntil([] { return !Presentation().m_bAnimationRunning.load(); }, std::chrono::seconds(10));
    CommandWindowTest::TearDown();
  }

  // Starts the shown problem and waits for its result and the key move's
  // animation.
  void SolveShown(bool allSolutions) {
    Command(allSolutions ? CMD_START_ALL_SOLUTIONS : CMD_START);
    ASSERT_TRUE(ServeUntil([] { return !IsCurrentProblemBusy() && !Presentation().m_bAnimationRunning.load(); }))
        << "the solve did not end";
  }

  // The reference keys of a problem of the collection.
  static std::vector<std::string> ReferenceKeysOf(const TSolvingCase& c) {
    const int plies = 2 * c.moves - 1;
    movetest::TRootBoard root((std::string(c.fen) + " w").c_str(), plies);
    EXPECT_TRUE(root.IsSetUp()) << c.fen;
    UseSearchLayerHooks(root.get());
    return refcheck::ReferenceKeys(root.get(), plies);
  }

  // The text the status line gives a key of the shown problem's start.
  std::string KeyText(const std::string& coordinates) {
    const TChessboard* start = Shown()->m_pStartBoard;
    const TMove m = movetest::ParseMove(coordinates.c_str());
    char text[MOVE_TEXT_SIZE];
    Move2String(m, text, start->m_ucSquares[m.m_ucFrom], start->m_ucSquares[m.m_ucTo] != EMPTY);
    return text;
  }

  std::size_t MessagesContaining(const std::string& part) const {
    return static_cast<std::size_t>(std::count_if(m_vMessages.begin(), m_vMessages.end(), [&](const auto& m) {
      return m.m_sText.find(part) != std::string::npos;
    }));
  }
};

// Every key the reference proves, and nothing else, stands in the status
// line; several keys and no key are also told in a box, each once.
TEST_F(WindowSolving, TheStatusLineShowsTheKeysTheReferenceConfirms) {
  for (const TSolvingCase& c : kTwoMovers) {
    SCOPED_TRACE(c.fen);
    GoTo(c.id);
    m_vMessages.clear();
    const std::vector<std::string> expected = ReferenceKeysOf(c);
    SolveShown(true);
    EXPECT_EQ(CoordinateTexts(SolvingState().m_FoundKeyMoves), expected);
    const std::string status = GetStatusText();
    for (const std::string& key : expected) EXPECT_NE(status.find(KeyText(key)), std::string::npos) << status;
    EXPECT_NE(status.find(" sec.)"), std::string::npos) << status;
    EXPECT_EQ(MessagesContaining("More than one solution found: "), expected.size() >= 2 ? 1u : 0u);
    EXPECT_EQ(MessagesContaining("Not found any solutions for #2"), expected.empty() ? 1u : 0u);
    EXPECT_NE(ReadFile(ProcessInfo().m_sGuiLogPath).find("Engine has completed: " + status), std::string::npos);
    if (!expected.empty()) {
      // The first key is played on the board.
      ASSERT_NE(g_ShownBoard, Shown()->m_pStartBoard);
      EXPECT_TRUE(MovesEqual(g_ShownBoard->m_LastMove, SolvingState().m_FoundKeyMoves.front()));
    }
  }
}

// The brute-force commands ask first: Cancel starts nothing; a confirmed
// brute-force run and a hybrid run (Yes: heuristics as they are) both prove
// exactly the reference's keys.
TEST_F(WindowSolving, BruteForceCommandsAskThenProveTheReferenceKeys) {
  const TSolvingCase& dual = kTwoMovers[2];
  GoTo(dual.id);
  const std::vector<std::string> expected = ReferenceKeysOf(dual);
  SolvingState().m_FoundKeyMoves.clear();
  m_nOkCancelAnswer = IDCANCEL;
  m_nYesNoAnswer = IDCANCEL;
  Command(CMD_BRUTE_FORCE);
  Command(CMD_HYBRID_BRUTE_FORCE);
  EXPECT_FALSE(IsCurrentProblemBusy());
  EXPECT_EQ(MessagesContaining("Brute force run is a run without any heuristics"), 1u);
  EXPECT_EQ(MessagesContaining("Hybrid brute force run consists of two phases"), 1u);
  EXPECT_TRUE(SolvingState().m_FoundKeyMoves.empty());

  for (const int command : {CMD_BRUTE_FORCE, CMD_HYBRID_BRUTE_FORCE}) {
    SCOPED_TRACE(command);
    m_nOkCancelAnswer = IDOK;
    m_nYesNoAnswer = IDYES;
    Command(command);
    ASSERT_TRUE(ServeUntil([] { return !IsCurrentProblemBusy() && !Presentation().m_bAnimationRunning.load(); }))
        << "the solve did not end";
    EXPECT_EQ(CoordinateTexts(SolvingState().m_FoundKeyMoves), expected);
    // The brute-force phase ran prepared for its own thread settings.
    EXPECT_EQ(Shown()->m_nMultithreadingLevels, 2);
  }
}

// A single-solution run stops at a key: one of the reference's.
TEST_F(WindowSolving, ASingleSolutionRunShowsOneConfirmedKey) {
  const TSolvingCase& dual = kTwoMovers[2];
  GoTo(dual.id);
  const std::vector<std::string> expected = ReferenceKeysOf(dual);
  SolveShown(false);
  ASSERT_EQ(SolvingState().m_FoundKeyMoves.size(), 1u);
  const std::string key = movetest::MoveText(SolvingState().m_FoundKeyMoves.front());
  EXPECT_NE(std::find(expected.begin(), expected.end(), key), expected.end()) << key;
  EXPECT_EQ(GetStatusText().rfind(KeyText(key), 0), 0u) << GetStatusText();
  EXPECT_EQ(MessagesContaining("More than one solution found"), 0u);
  EXPECT_NE(ReadFile(ProcessInfo().m_sGuiLogPath).find("Engine has completed: " + GetStatusText()), std::string::npos);
  // The key was played with its to square lit; the light then goes out.
  EXPECT_EQ(BoardView().m_cSelectedSquare, SolvingState().m_FoundKeyMoves.front().m_ucTo);
  EXPECT_TRUE(ServeUntil([] { return BoardView().m_cSelectedSquare == -1; }, std::chrono::seconds(60)));

  // A single-solution run that proves there is none says so, as a full run does.
  const TSolvingCase& none = kTwoMovers[3];
  ASSERT_TRUE(ReferenceKeysOf(none).empty());
  GoTo(none.id);
  m_vMessages.clear();
  SolveShown(false);
  EXPECT_TRUE(SolvingState().m_FoundKeyMoves.empty());
  EXPECT_EQ(MessagesContaining("Not found any solutions for #2"), 1u);
}

// While the solve runs the panel's snapshot holds the current line and the
// clock ticks; a pause stops the clock and holds the search, a resume goes
// on; a stop returns once the solve has ended and claims nothing: no key,
// no "no solution"; the log says it was stopped.
TEST_F(WindowSolving, ProgressPauseResumeAndAStopThatClaimsNothing) {
  GoTo(kLongWithoutKey);
  Shown()->m_shQuickerMateDepth = 0;  // the full search reaches the reporting depth
  m_vMessages.clear();
  Command(CMD_START);
  ASSERT_TRUE(IsCurrentProblemBusy());
  ASSERT_TRUE(ServeUntil([] { return SnapshotHasLine() || !IsCurrentProblemBusy(); }));
  ASSERT_TRUE(IsCurrentProblemBusy()) << "the solve ended before its first report: " << GetStatusText();
  EXPECT_TRUE(IsProblemClockRunning(kLongWithoutKey));
  EXPECT_FALSE(IsStatusMessageMode());
  Paint();

  Command(CMD_PAUSE);
  EXPECT_EQ(Shown()->State(), TSolveState::Pause);
  EXPECT_FALSE(IsProblemClockRunning(kLongWithoutKey));
  EXPECT_EQ(SolvingState().m_bClockRunning.load(), 0);
  // Stop is refused nowhere, but a second pause or resume changes nothing.
  Command(CMD_RESUME);
  EXPECT_EQ(Shown()->State(), TSolveState::Run);
  EXPECT_TRUE(IsProblemClockRunning(kLongWithoutKey));
  EXPECT_TRUE(IsCurrentProblemBusy());

  Command(CMD_STOP);
  EXPECT_FALSE(IsCurrentProblemBusy());
  EXPECT_FALSE(IsSolveRunning(kLongWithoutKey));
  EXPECT_FALSE(IsProblemClockRunning(kLongWithoutKey));
  EXPECT_TRUE(SolvingState().m_FoundKeyMoves.empty());
  EXPECT_EQ(MessagesContaining("Not found any solutions"), 0u);
  EXPECT_EQ(ReadFile(ProcessInfo().m_sGuiLogPath).find("Engine has completed"), std::string::npos);
  EXPECT_NE(ReadFile(ProcessInfo().m_sGuiLogPath).find("Engine stopped: Stopped before any solution was found ("),
            std::string::npos);
  // Start again at once: the stop left no stop state behind, and a stop
  // given while the solve starts ends it unfinished.
  Command(CMD_START);
  EXPECT_TRUE(IsCurrentProblemBusy());
  Command(CMD_STOP);
  EXPECT_FALSE(IsCurrentProblemBusy());
  EXPECT_EQ(MessagesContaining("Not found any solutions"), 0u);
  EXPECT_EQ(ReadFile(ProcessInfo().m_sGuiLogPath).find("Engine has completed"), std::string::npos);
}

// A solve paused and resumed mid-way finds the keys of a solve left alone.
TEST_F(WindowSolving, APausedAndResumedSolveFindsTheSameKeys) {
  GoTo(kLongWithKeys);
  Shown()->m_shQuickerMateDepth = 0;
  SolveShown(true);
  const std::vector<std::string> uninterrupted = CoordinateTexts(SolvingState().m_FoundKeyMoves);
  ASSERT_FALSE(uninterrupted.empty());
  // The two-move key is among them.
  EXPECT_NE(std::find(uninterrupted.begin(), uninterrupted.end(), "h1h8"), uninterrupted.end());

  GoTo(kLongWithKeys);
  Shown()->m_shQuickerMateDepth = 0;
  Command(CMD_START_ALL_SOLUTIONS);
  ASSERT_TRUE(ServeUntil([] { return SnapshotHasLine() || !IsCurrentProblemBusy(); }));
  if (IsCurrentProblemBusy()) {
    Command(CMD_PAUSE);
    EXPECT_EQ(Shown()->State(), TSolveState::Pause);
    Command(CMD_RESUME);
  }
  ASSERT_TRUE(ServeUntil([] { return !IsCurrentProblemBusy() && !Presentation().m_bAnimationRunning.load(); }));
  EXPECT_EQ(CoordinateTexts(SolvingState().m_FoundKeyMoves), uninterrupted);
}

// The search knows direct mates only: the Start commands refuse a
// selfmate with a box rather than report a direct mate's keys as its
// solution, and the problem stays free.
TEST_F(WindowSolving, ASelfmateIsRefusedNotSearchedAsADirectMate) {
  GoTo(kSelfmate);
  ASSERT_EQ(Shown()->m_nType, PROBLEM_SELFMATE);
  for (const int command : {CMD_START, CMD_START_ALL_SOLUTIONS}) {
    SCOPED_TRACE(command);
    m_vMessages.clear();
    SolvingState().m_FoundKeyMoves.clear();
    Command(command);
    EXPECT_FALSE(IsCurrentProblemBusy());
    EXPECT_FALSE(IsSolveRunning(kSelfmate));
    ASSERT_EQ(m_vMessages.size(), 1u);
    EXPECT_EQ(m_vMessages.back().m_sText, "Only mate problems (type=1) supported currently.");
    EXPECT_EQ(m_vMessages.back().m_sCaption, "Information");
    EXPECT_TRUE(SolvingState().m_FoundKeyMoves.empty());
    EXPECT_EQ(g_ShownBoard, Shown()->m_pStartBoard);
  }
}

// A solve that fails ends with the error in the status line, the program
// log and a box, never with "no solution"; the problem is free again.
TEST_F(WindowSolving, AFailedSolveReportsItsError) {
  GoTo(8);
  m_vMessages.clear();
  SolveShown(false);
  EXPECT_FALSE(IsCurrentProblemBusy());
  EXPECT_EQ(GetStatusText().rfind("An error occurred: ", 0), 0u) << GetStatusText();
  EXPECT_NE(ReadFile(ProcessInfo().m_sGuiLogPath).find("Engine stopped with error: "), std::string::npos);
  ASSERT_FALSE(m_vMessages.empty());
  EXPECT_EQ(m_vMessages.back().m_sCaption, "An error occurred");
  EXPECT_EQ(MessagesContaining("Not found any solutions"), 0u);
  EXPECT_TRUE(SolvingState().m_FoundKeyMoves.empty());
}

// A thread chosen in the panel's selector is followed: its reports tell
// the slot it searches in, and pausing one thread pauses only that slot.
TEST_F(WindowSolving, PausingTheFollowedThreadPausesOnlyItsSlot) {
  const std::uint64_t threadsBefore = ProcessInfo().m_ullThreadsPerLevel;
  ProcessInfo().m_ullThreadsPerLevel = 4;
  GoTo(kLongWithoutKey);
  Shown()->m_shQuickerMateDepth = 0;
  Command(CMD_START);
  ASSERT_TRUE(IsCurrentProblemBusy());
  ProgressPanel().m_nFollowedThread.store(2);
  ASSERT_TRUE(ServeUntil([] { return ProgressPanel().m_nFollowedThreadSlot.load() != -1 || !IsCurrentProblemBusy(); }));
  ASSERT_TRUE(IsCurrentProblemBusy()) << "the followed thread never reported: " << GetStatusText();
  const std::int32_t slot = ProgressPanel().m_nFollowedThreadSlot.load();
  Command(CMD_PAUSE_ONE_THREAD);
  EXPECT_EQ(Shown()->State(), TSolveState::Pause);
  EXPECT_EQ(Shown()->Target(), slot);
  // The other threads go on: the clock keeps running.
  EXPECT_TRUE(IsProblemClockRunning(kLongWithoutKey));
  Command(CMD_STOP);
  EXPECT_FALSE(IsCurrentProblemBusy());
  ProcessInfo().m_ullThreadsPerLevel = threadsBefore;
}

// While a solve runs the window's icon is the solving one and its small
// icon turns; a pause shows the paused icon, and the end of the solve
// gives the program's own icons back.
TEST_F(WindowSolving, TheIconsTellARunningAndAPausedSolve) {
  EXPECT_EQ(ShownLargeIcon(), ICON_LARGE);
  EXPECT_FALSE(m_Window->windowIcon().isNull());
  GoTo(kLongWithoutKey);
  Shown()->m_shQuickerMateDepth = 0;
  Command(CMD_START);
  ASSERT_TRUE(IsCurrentProblemBusy());
  EXPECT_EQ(ShownLargeIcon(), ICON_LARGE_SOLVING);
  EXPECT_TRUE(IsBusyIconTurning());
  EXPECT_TRUE(ServeUntil([] { return ShownSmallIcon() != ICON_SMALL; }, std::chrono::seconds(60)));

  Command(CMD_PAUSE);
  EXPECT_EQ(ShownLargeIcon(), ICON_LARGE_PAUSED);
  EXPECT_FALSE(IsBusyIconTurning());
  Command(CMD_RESUME);
  EXPECT_EQ(ShownLargeIcon(), ICON_LARGE_SOLVING);
  EXPECT_TRUE(IsBusyIconTurning());

  Command(CMD_STOP);
  EXPECT_EQ(ShownLargeIcon(), ICON_LARGE);
  EXPECT_EQ(ShownSmallIcon(), ICON_SMALL);
  EXPECT_FALSE(IsBusyIconTurning());
  EXPECT_EQ(BusyThreadCounts().m_nRunning.load(), 0);
  EXPECT_EQ(BusyThreadCounts().m_nPaused.load(), 0);
}

// With an item of the line hovered the reporting thread copies the moves of
// that item's ply: at the root, the moves of the start position.
TEST_F(WindowSolving, AHoveredItemBringsTheMovesOfItsPly) {
  GoTo(kLongWithoutKey);
  Shown()->m_shQuickerMateDepth = 0;
  Command(CMD_START);
  ASSERT_TRUE(IsCurrentProblemBusy());
  // The solve may have given the problem a new start board.
  const TChessboard* start = Shown()->m_pStartBoard;
  ProgressPanel().m_nTablePly.store(start->m_usRootPlies);
  const auto tableFilled = [] {
    std::lock_guard<TCriticalSection> guard(GuiLocks().m_ProgressPanel);
    return ProgressPanel().m_Table.m_bValid && !ProgressPanel().m_Table.m_vMoves.empty();
  };
  ASSERT_TRUE(ServeUntil([&] { return tableFilled() || !IsCurrentProblemBusy(); }));
  ASSERT_TRUE(IsCurrentProblemBusy()) << "the solve ended before its report: " << GetStatusText();
  {
    std::lock_guard<TCriticalSection> guard(GuiLocks().m_ProgressPanel);
    for (const TMove& m : ProgressPanel().m_Table.m_vMoves)
      EXPECT_TRUE(IsWhite(start->m_ucSquares[m.m_ucFrom])) << movetest::MoveText(m);
  }
  ProgressPanel().m_nTablePly.store(-1);
  Command(CMD_STOP);
}

// A solve whose problem is no longer shown leaves its key played: the
// problem shows the position after it when the user comes back.
TEST_F(WindowSolving, AProblemLeftWhileSolvedShowsItsKeyOnReturn) {
  GoTo(kFewSeconds);
  Command(CMD_START);
  ASSERT_TRUE(IsCurrentProblemBusy());
  m_nYesNoAnswer = IDNO;  // the solve goes on while the user looks at another problem
  GoTo(kTwoMovers[0].id);
  m_nYesNoAnswer = IDYES;
  ASSERT_TRUE(IsProblemBusy(kFewSeconds, true)) << "the solve ended before the user went on";
  ASSERT_TRUE(ServeUntil([] { return !IsProblemBusy(kFewSeconds, true); }));
  GoTo(kFewSeconds);
  const TChessboard* start = Shown()->m_pStartBoard;
  ASSERT_NE(g_ShownBoard, start);
  EXPECT_EQ(g_ShownBoard->m_pParent, start);
  EXPECT_EQ(start->m_ucSquares[g_ShownBoard->m_LastMove.m_ucTo], EMPTY);  // the rooks' mate needs no capture
}

// Start while the problem is busy is refused with its message; the quit
// question counts the busy problems.
TEST_F(WindowSolving, BusyProblemRefusesASecondStartAndQuitAsks) {
  GoTo(kLongWithoutKey);
  Shown()->m_shQuickerMateDepth = 0;
  Command(CMD_START);
  ASSERT_TRUE(IsCurrentProblemBusy());
  m_vMessages.clear();
  Command(CMD_START);
  EXPECT_EQ(LastMessage(), "Search for solution of the current problem is pending");
  m_nYesNoAnswer = IDNO;
  EXPECT_FALSE(ConfirmQuitWhileSolving());
  EXPECT_EQ(LastMessage(), "Search for solution is pending for 1 problem(s).\nAre you sure you want to quit?");
  Command(CMD_STOP);
  m_vMessages.clear();
  EXPECT_TRUE(ConfirmQuitWhileSolving());
  EXPECT_TRUE(m_vMessages.empty());
}

// Under a screen (or offscreen) the panel shows the line while the solve
// runs and the result comes to the status line: both pictures are saved
// for a look when TESSARINE_SCREENSHOT_DIR names a folder.
TEST_F(WindowSolving, ThePanelShowsTheLineAndTheStatusLineTheResult) {
  Command(CMD_PROGRESS_AREA);
  ASSERT_TRUE(ProgressPanel().m_bShown);
  EXPECT_EQ(m_Window->Canvas()->height(), 639);
  GoTo(kFewSeconds);
  Command(CMD_START_ALL_SOLUTIONS);
  ASSERT_TRUE(ServeUntil([] { return SnapshotHasLine() || !IsCurrentProblemBusy(); }));
  ASSERT_TRUE(IsCurrentProblemBusy()) << "the solve ended before its first report: " << GetStatusText();
  const QImage during = m_Window->grab().toImage();
  EXPECT_FALSE(IsStatusMessageMode());
  ASSERT_TRUE(ServeUntil([] { return !IsCurrentProblemBusy() && !Presentation().m_bAnimationRunning.load(); }));
  EXPECT_TRUE(IsStatusMessageMode());
  EXPECT_FALSE(SolvingState().m_FoundKeyMoves.empty());
  const QImage after = m_Window->grab().toImage();
  EXPECT_TRUE(during != after);
  if (const char* folder = std::getenv("TESSARINE_SCREENSHOT_DIR")) {
    during.save(QString::fromUtf8((std::string(folder) + "/solving.png").c_str()));
    after.save(QString::fromUtf8((std::string(folder) + "/solved.png").c_str()));
  }
  Command(CMD_PROGRESS_AREA);
  EXPECT_EQ(m_Window->Canvas()->height(), CLIENT_HEIGHT);
}

TEST(ResultTexts, SolveSecondsKeepTheirDigits) {
  EXPECT_EQ(FormatSolveSeconds(2500), "2.50");
  EXPECT_EQ(FormatSolveSeconds(75250), "75.2");
  EXPECT_EQ(FormatSolveSeconds(700900), "700");
  EXPECT_EQ(FormatSolveSeconds(42), "0.042");
  EXPECT_EQ(FormatSolveSeconds(3000), "3");
  EXPECT_EQ(FormatSolveSeconds(0), "0");
}

TEST(ResultTexts, ClockAndMemoryTexts) {
  EXPECT_EQ(FormatClockText(59), "0:59");
  EXPECT_EQ(FormatClockText(3600), "1:00:00");
  EXPECT_EQ(FormatClockText(3661), "1:01:01");
  EXPECT_EQ(FormatMemorySize(static_cast<std::uint64_t>(10000 * 96 * 1.36986301369863)), "1MB");
  EXPECT_EQ(FormatMemorySize(static_cast<std::uint64_t>(8500000 * 96 * 1.36986301369863)), "1.0GB");
  EXPECT_EQ(ProgressHeaderText(1, 0, 0, false), "Pass 1 ");
  EXPECT_EQ(ProgressHeaderText(2, 0, 0x40, true), "Pass 2 SH(40h) Safe mode ON ");
  EXPECT_EQ(ProgressHeaderText(1, 1, 0x200, false), "Pass 1b SH(200h) ");
  EXPECT_EQ(ProgressHeaderText(2, 1, 0, false), "Pass 2 ");
}

TEST(ResultTexts, AnalysisSettingsTellTheRunningSolve) {
  const std::uint64_t threadsBefore = ProcessInfo().m_ullThreadsPerLevel;
  ProcessInfo().m_ullThreadsPerLevel = 4;
  TChessProblem problem;
  problem.m_nModeBits = MODE_ALL_SOLUTIONS;
  problem.m_nRunOptions = RO_STOPON3SOL;
  problem.m_bSafeMode = 1;
  problem.m_shQuickerMateDepth = 5;
  problem.m_nThreads = 6;
  problem.m_nMultithreadingLevels = 3;
  problem.m_nSchedulerLevels = 2;
  problem.m_bCustomScheduler = 1;
  EXPECT_EQ(AnalysisSettingsText(&problem),
            "* Search for no more than 3 solutions\n"
            "* Safe mode is on (implicit quick mode heuristics is off)\n"
            "* Custom depth of search for short mate: #3\n"
            "* Threads = 4 (but forced by engine to 6)\n"
            "* Multithreading levels = 3\n"
            "* Effective number of main threads = 96\n"
            "* Scheduler is on: moves from 4 to 5 are 'juggled' by scheduler\n"
            "* Custom scheduler is on\n"
            "* Initial set of heuristics: none");
  problem.m_nModeBits = MODE_KEY_MOVE;
  problem.m_nMultithreadingLevels = 1;
  problem.m_nSchedulerLevels = 0;
  problem.m_nThreads = 4;
  const std::string single = AnalysisSettingsText(&problem);
  EXPECT_EQ(single.rfind("* Search for single solution\n", 0), 0u) << single;
  EXPECT_NE(single.find("* Threads = 4\n* Multithreading levels = 1\n* Scheduler is off\n"), std::string::npos)
      << single;
  ProcessInfo().m_ullThreadsPerLevel = threadsBefore;
}

TEST(ResultTexts, FoundSoFarListsEachMoveOnce) {
  TChessProblem problem;
  problem.m_nId = 77;
  FoundSoFarCallback(&problem, TMove{}, nullptr);
  FoundSoFarCallback(&problem, MakeMove(12, 28), "e2-e4");
  FoundSoFarCallback(&problem, MakeMove(12, 28), "e2-e4");
  FoundSoFarCallback(&problem, MakeMove(6, 21), "Ng1-f3");
  EXPECT_EQ(FoundSoFarText(77), "Solutions found so far: e2-e4, Ng1-f3");
  FoundSoFarCallback(&problem, TMove{}, nullptr);
  EXPECT_EQ(FoundSoFarText(77), "");
  ForgetFoundSoFarText(77);
}

TEST(ResultTexts, SolverStackIsAtLeastOneMebibyte) {
  EXPECT_EQ(SolverStackBytes(601), 1230848u);
  EXPECT_EQ(SolverStackBytes(512), 1048576u);
  EXPECT_EQ(SolverStackBytes(3), 1048576u);
}
