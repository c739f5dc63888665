// A solve session on our own #2-#4 problems: the brute-force reference
// confirms their keys, the brute-force run proves exactly those keys with
// one and with eight threads, the time limit stops a run without a false
// result, and a refused start position leaves the problem as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "board/chess_exception.h"
#include "board/perft.h"
#include "board/search_hooks.h"
#include "board/solve_control.h"
#include "forcedmate/forced_mate_dispatch.h"
#include "move_test_helpers.h"
#include "own_problems.h"
#include "platform/ticks.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/problem_file.h"
#include "problem/problem_file_reader.h"
#include "problem/run_options.h"
#include "problem/solve_pass.h"
#include "recording_host.h"
#include "reference_check.h"
#include "search/search_layer_hooks.h"
#include "session/brute_force_runs.h"
#include "session/solve_session.h"

namespace {

// The program installs the search layer's hooks at start-up; so do these
// tests, for their own length.
class SolveSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallSearchHooks(&SearchLayerHooks());
    InstallForcedMateWorkerNodes(&ForcedMateWorkerNodes());
  }
  void TearDown() override {
    InstallSearchHooks(nullptr);
    InstallForcedMateWorkerNodes(nullptr);
  }
};

std::vector<std::string> Texts(const TMoveList& moves) {
  std::vector<std::string> texts;
  for (const TMove& move : moves.m_vMoves) texts.push_back(PerftMoveText(move));
  std::sort(texts.begin(), texts.end());
  return texts;
}

std::vector<std::string> g_RunLines;
void RecordRunLine(const std::string& line) { g_RunLines.push_back(line); }

TSolveSessionArgs QuietArgs() {
  TSolveSessionArgs args;
  args.m_pfnRunLine = RecordRunLine;
  return args;
}

// A problem of its own on the FEN, White to mate in `moves`.
void SetUpProblem(TChessProblem& problem, const char* fen, int moves) {
  bool castlingRestricted = false;
  bool enPassant = false;
  ASSERT_TRUE(ParseFen(problem.m_pStartBoard, fen, castlingRestricted, enPassant)) << fen;
  SetDirectMateMoves(&problem, static_cast<std::uint16_t>(moves));
}

TEST_F(SolveSessionTest, TheReferenceConfirmsTheKeysOfOurProblems) {
  for (const ownproblems::TOwnProblem& p : ownproblems::Problems()) {
    const int plies = 2 * p.moves - 1;
    movetest::TRootBoard root(p.fen, plies);
    ASSERT_TRUE(root.IsSetUp()) << p.number;
    UseSearchLayerHooks(root.get());
    EXPECT_EQ(refcheck::ReferenceKeys(root.get(), plies), p.keys) << "problem " << p.number;
  }
}

TEST_F(SolveSessionTest, TheBruteForceRunProvesExactlyTheKeysWithOneAndEightThreads) {
  for (const unsigned threads : {1u, 8u}) {
    TChessProblemFile collection;
    ReadProblemFileInto(ownproblems::CollectionPath(), collection, false);
    for (const ownproblems::TOwnProblem& p : ownproblems::Problems()) {
      TChessProblem* problem = collection.m_mapProblems.at(p.number);
      SetThreadsOption(problem, threads);
      TMoveList result;
      std::uint64_t elapsed = 0;
      TSolveSessionArgs args = QuietArgs();
      args.m_pElapsed = &elapsed;
      HybridBruteForceSolve(problem, BRUTE_FORCE_RUN, result, args);
      EXPECT_EQ(Texts(result), p.keys) << "problem " << p.number << ", " << threads << " threads";
      EXPECT_EQ(problem->m_nPassMode, 2) << p.number;
      EXPECT_EQ(problem->m_pPassSettings, nullptr) << p.number;
      EXPECT_EQ(problem->m_bFinished.load(), 1) << p.number;
      ReleaseSolveMemory(problem, nullptr);
    }
  }
}

// One solution asked for: one of the keys, or none when there is none.
TEST_F(SolveSessionTest, AFirstSolutionRunFindsOneOfTheKeys) {
  for (const ownproblems::TOwnProblem& p : ownproblems::Problems()) {
    TChessProblem problem;
    problem.m_nId = p.number;
    SetUpProblem(problem, p.fen, p.moves);
    TMoveList result;
    g_RunLines.clear();
    SolveSession(&problem, result, QuietArgs());
    const std::vector<std::string> found = Texts(result);
    ASSERT_EQ(found.size(), p.keys.empty() ? 0u : 1u) << p.number;
    if (!found.empty()) {
      EXPECT_NE(std::find(p.keys.begin(), p.keys.end(), found.front()), p.keys.end()) << p.number;
    }
    // A windowless run writes its one line.
    ASSERT_EQ(g_RunLines.size(), 1u) << p.number;
    EXPECT_NE(g_RunLines.front().find("Prob.#" + std::to_string(p.number) + " M0 "), std::string::npos)
        << g_RunLines.front();
  }
}

// A run that found a key leaves the key-move board: the start position
// after the first key, with the start board as its parent; a run without a
// key leaves none.
TEST_F(SolveSessionTest, ARunWithAKeyLeavesTheKeyMoveBoard) {
  for (const ownproblems::TOwnProblem& p : ownproblems::Problems()) {
    TChessProblem problem;
    problem.m_nId = p.number;
    SetUpProblem(problem, p.fen, p.moves);
    TMoveList result;
    SolveSession(&problem, result, QuietArgs());
    const TChessboard* board = GetKeyMoveBoard(&problem);
    if (result.Empty()) {
      EXPECT_EQ(board, nullptr) << p.number;
      continue;
    }
    ASSERT_NE(board, nullptr) << p.number;
    const TChessboard* start = problem.m_pStartBoard;
    EXPECT_EQ(board->m_pParent, start) << p.number;
    EXPECT_TRUE(MovesEqual(board->m_LastMove, result.m_vMoves.front())) << p.number;
    TFigureCode expected[64];
    materef::PlayOnSquares(start->m_ucSquares, result.m_vMoves.front(), expected);
    EXPECT_EQ(std::memcmp(board->m_ucSquares, expected, 64), 0) << p.number;
  }
}

// No forced mate in nine from the start position, and proving it takes
// far longer than the one second allowed, on many threads too. Whichever party stops the run at
// the deadline, and however late the progress watch starts (a loaded
// machine), the run is reported cut: never "no solution".
TEST_F(SolveSessionTest, TheTimeLimitStopsARunWithoutAFalseResult) {
  struct TCase {
    unsigned threads;
    std::uint32_t watchDelayMs;
  };
  for (const TCase c : {TCase{1, 0}, TCase{1, 1500}, TCase{2, 0}, TCase{4, 3000}, TCase{8, 3000}}) {
    SCOPED_TRACE(testing::Message() << c.threads << " threads, watch " << c.watchDelayMs << " ms late");
    TChessProblem problem;
    SetUpProblem(problem, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", 9);
    SetThreadsOption(&problem, c.threads);
    std::atomic<std::uint8_t> hit{0};
    std::atomic<std::uint8_t> cut{0};
    TSolveSessionArgs args = QuietArgs();
    args.m_pTimeLimitHit = &hit;
    args.m_pCut = &cut;
    args.m_llTimeLimitSeconds = 1;
    args.m_uiWatchStartDelayMs = c.watchDelayMs;
    g_RunLines.clear();
    TMoveList result;
    SolveSession(&problem, result, args);
    EXPECT_EQ(hit.load(), 1);
    EXPECT_EQ(cut.load(), 1);
    EXPECT_TRUE(result.Empty());
    ASSERT_EQ(g_RunLines.size(), 1u);
    EXPECT_NE(g_RunLines.front().find(" Stopped ("), std::string::npos) << g_RunLines.front();
    ReleaseSolveMemory(&problem, nullptr);
  }
}

// The root moves are still being prepared when the solve is stopped or its
// time runs out (the heuristics prompt, which the preparation asks, does it
// after a few milliseconds of work): the run says "Stopped" with the time it
// ran, proves nothing, and the search never starts. The progress watch
// starts far too late to see the deadline: the preparation keeps it itself.
enum class TPreparationEnd : std::uint8_t { Stop, Deadline };
TPreparationEnd g_PreparationEnd = TPreparationEnd::Stop;
constexpr int kPromptWorkMs = 5;
int EndThePreparation(TChessboard* board, int, TMove*) {
  std::this_thread::sleep_for(std::chrono::milliseconds(kPromptWorkMs));
  TSolveControl* control = SolveControlOf(board);
  if (g_PreparationEnd == TPreparationEnd::Stop)
    control->StopAll();
  else
    SetSolveDeadline(control, GetTickCount64() - 2000, 1, nullptr);
  return 1;
}

TEST_F(SolveSessionTest, AStopWhileTheRootIsPreparedEndsTheRunWithItsLineAndTime) {
  for (const TPreparationEnd end : {TPreparationEnd::Stop, TPreparationEnd::Deadline}) {
    for (const unsigned threads : {1u, 2u, 8u}) {
      SCOPED_TRACE(testing::Message() << (end == TPreparationEnd::Stop ? "stop" : "deadline") << ", " << threads
                                      << " threads");
      TChessProblem problem;
      problem.m_nId = 7;
      // Mate in four: the search, once started, proves the key at once.
      SetUpProblem(problem, "k7/8/1K6/8/8/8/7Q/8 w", 4);
      SetThreadsOption(&problem, threads);
      problem.m_bPromptHeuristics = 1;
      problem.m_pfnHeuristicsPrompt = &EndThePreparation;
      g_PreparationEnd = end;
      std::atomic<std::uint8_t> hit{0};
      std::atomic<std::uint8_t> cut{0};
      std::uint64_t elapsed = 0;
      TSolveSessionArgs args = QuietArgs();
      args.m_pTimeLimitHit = &hit;
      args.m_pCut = &cut;
      args.m_pElapsed = &elapsed;
      args.m_llTimeLimitSeconds = 600;
      args.m_uiWatchStartDelayMs = 600000;
      g_RunLines.clear();
      TMoveList result;
      SolveSession(&problem, result, args);
      EXPECT_TRUE(result.Empty());
      EXPECT_EQ(cut.load(), 1);
      EXPECT_EQ(hit.load(), 1) << "not the user's stop";
      EXPECT_GE(elapsed, static_cast<std::uint64_t>(kPromptWorkMs));
      ASSERT_EQ(g_RunLines.size(), 1u);
      EXPECT_NE(g_RunLines.front().find("Prob.#7 M0 Stopped (" + std::to_string(elapsed) + " msec)"), std::string::npos)
          << g_RunLines.front();
      ReleaseSolveMemory(&problem, nullptr);
    }
  }
}

// A search that ends by itself, with several threads too, says what it
// found: the multithreaded driver stops its idle workers at the end, which
// is no cut.
TEST_F(SolveSessionTest, AFinishedSearchIsNeverReportedStopped) {
  struct TCase {
    const char* fen;
    int moves;
    const char* line;
  };
  for (const unsigned threads : {1u, 2u, 8u}) {
    for (const TCase c : {TCase{"4k3/8/8/8/8/8/8/R3K3 w", 2, " No solution ("},
                          TCase{"6k1/4Rpp1/7R/8/8/3r4/5K2/8 w", 2, " Re7-e8 ("}}) {
      SCOPED_TRACE(testing::Message() << c.fen << ", " << threads << " threads");
      TChessProblem problem;
      SetUpProblem(problem, c.fen, c.moves);
      SetThreadsOption(&problem, threads);
      problem.m_nRunOptions |= RO_ALLSOLUTIONS;
      std::atomic<std::uint8_t> cut{1};
      TSolveSessionArgs args = QuietArgs();
      args.m_pCut = &cut;
      g_RunLines.clear();
      TMoveList result;
      SolveSession(&problem, result, args);
      EXPECT_EQ(cut.load(), 0);
      ASSERT_EQ(g_RunLines.size(), 1u);
      EXPECT_NE(g_RunLines.front().find(c.line), std::string::npos) << g_RunLines.front();
      ReleaseSolveMemory(&problem, nullptr);
    }
  }
}

// What the nodes saw when a key was found: whether every key was sought and
// whether a proven key could be handed to the other workers.
std::vector<std::pair<int, bool>> g_SeenAtKey;
void RecordSeenAtKey(const TChessProblem* problem, TMove, const char*) {
  g_SeenAtKey.emplace_back(problem->m_bAllSolutionsSought, problem->m_pHintMoveQueue.load() != nullptr);
}

// The mode of an all-solutions run comes from the run options and is known
// only once the pass is prepared: the first solve of a fresh problem must
// already tell its nodes so, as a later one does.
TEST_F(SolveSessionTest, TheFirstAllSolutionsSolveTellsItsNodesEveryKeyIsSought) {
  for (const unsigned threads : {1u, 8u}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    TChessProblem problem;
    SetUpProblem(problem, "8/4P3/8/6k1/4B3/6B1/5Q2/7K w", 2);
    SetThreadsOption(&problem, threads);
    problem.m_nRunOptions |= RO_ALLSOLUTIONS;
    problem.m_pfnFoundText = &RecordSeenAtKey;
    for (int solve = 0; solve < 2; ++solve) {
      g_SeenAtKey.clear();
      TMoveList result;
      SolveSession(&problem, result, QuietArgs());
      EXPECT_EQ(Texts(result), (std::vector<std::string>{"f2f4", "f2f5"})) << "solve " << solve;
      ASSERT_FALSE(g_SeenAtKey.empty()) << "solve " << solve;
      for (const auto& [allSought, queue] : g_SeenAtKey) {
        EXPECT_EQ(allSought, 1) << "solve " << solve;
        EXPECT_TRUE(queue) << "solve " << solve;
      }
    }
    // A first-key solve of the same problem seeks one key again.
    problem.m_nRunOptions &= ~RO_ALLSOLUTIONS;
    TMoveList result;
    SolveSession(&problem, result, QuietArgs());
    EXPECT_EQ(problem.m_bAllSolutionsSought, 0);
    ReleaseSolveMemory(&problem, nullptr);
  }
}

// The lines of a failed test name the moves as the program writes them:
// figure letters from the one table, castling as 0-0.
TEST_F(SolveSessionTest, AFailedTestListsTheMovesWithTheirFigures) {
  TChessProblem problem;
  SetUpProblem(problem, "6k1/4Rpp1/7R/8/8/3r4/5K2/8 w", 2);
  problem.m_nRunOptions |= RO_EXPECTEDANSWERS;
  problem.m_lExpectedAnswers.Add(MakeMove(47, 55));  // Rh6-h7, not the key
  g_RunLines.clear();
  TMoveList result;
  SolveSession(&problem, result, QuietArgs());
  ASSERT_EQ(g_RunLines.size(), 1u);
  EXPECT_NE(g_RunLines.front().find("failed:\n\tfound:\n\n1. Re7-e8\n\tshould be:\n\n1. Rh6-h7\n"), std::string::npos)
      << g_RunLines.front();

  movetest::TRootBoard castling("4k3/8/8/8/8/8/8/4K2R w", 3);
  ASSERT_TRUE(castling.IsSetUp());
  TMoveList moves;
  moves.Add(MakeMove(4, 6));
  moves.Add(MakeMove(7, 15));
  std::string text;
  PrintNumberedMoves(castling.get(), moves, false, &text);
  EXPECT_EQ(text, "1. 0-02. Rh1-h2");
}

TEST_F(SolveSessionTest, ARunWithinItsLimitLeavesTheFlagClear) {
  TChessProblem problem;
  SetUpProblem(problem, "6k1/4Rpp1/7R/8/8/3r4/5K2/8 w", 2);
  std::atomic<std::uint8_t> hit{1};
  TSolveSessionArgs args = QuietArgs();
  args.m_pTimeLimitHit = &hit;
  args.m_llTimeLimitSeconds = 60;
  TMoveList result;
  SolveSession(&problem, result, args);
  EXPECT_EQ(hit.load(), 0);
  EXPECT_EQ(Texts(result), std::vector<std::string>{"e7e8"});
}

// Each solve keeps the values its progress line prints: a later solve of
// another problem leaves the first one's number and mirrored mark alone.
TEST_F(SolveSessionTest, EachSolveKeepsItsOwnProgressLineValues) {
  TChessProblem first;
  TChessProblem second;
  SetUpProblem(first, "6k1/4Rpp1/7R/8/8/3r4/5K2/8 w", 2);
  SetUpProblem(second, "6k1/4Rpp1/7R/8/8/3r4/5K2/8 w", 2);
  first.m_nId = 11;
  first.m_bMirrored = 1;
  second.m_nId = 12;
  TMoveList result;
  SolveSession(&first, result, QuietArgs());
  SolveSession(&second, result, QuietArgs());
  EXPECT_EQ(first.m_ProgressLine.m_nProblemNumber.load(), 11u);
  EXPECT_EQ(first.m_ProgressLine.m_bMirroredPass.load(), 1);
  EXPECT_EQ(second.m_ProgressLine.m_nProblemNumber.load(), 12u);
  EXPECT_EQ(second.m_ProgressLine.m_bMirroredPass.load(), 0);
}

TEST_F(SolveSessionTest, ARefusedStartPositionThrowsAndRestoresTheProblem) {
  TChessProblem problem;
  // Black stands in check with White to move.
  SetUpProblem(problem, "k6R/8/8/8/8/8/8/K7 w", 2);
  problem.m_nRequiredHeuristics = 0x5;
  problem.m_nRunOptions |= RO_ALLSOLUTIONS;
  TSolveSessionArgs args = QuietArgs();
  args.m_uiRequiredHeuristics = 0x10;
  TMoveList result;
  EXPECT_THROW(SolveSession(&problem, result, args), ChessException);
  EXPECT_EQ(problem.m_bFinished.load(), 1);
  EXPECT_EQ(problem.m_bSessionRunning.load(), 0);
  EXPECT_EQ(problem.m_nRequiredHeuristics, 0x5u);
  EXPECT_EQ(problem.m_pHintMoveQueue.load(), nullptr);
  // Every queue went back: four can be taken.
  std::atomic<THintMoveQueue*> places[4];
  std::vector<std::unique_ptr<THintMoveQueueHolder>> holders;
  for (int i = 0; i < 4; ++i) {
    holders.push_back(std::make_unique<THintMoveQueueHolder>(SharedHintMoveQueues()));
    EXPECT_NE(AcquireHintMoveQueue(*holders.back(), places[i]), nullptr);
  }
}

// Men no game can reach are refused at the start of every solve, however
// the position got onto the problem: their moves could overflow the lists.
TEST_F(SolveSessionTest, UnreachableMaterialIsRefusedBeforeTheSearch) {
  TChessProblem problem;
  SetUpProblem(problem, "6k1/4Rpp1/7R/8/8/3r4/5K2/8 w", 2);
  TChessboard* start = problem.m_pStartBoard;
  // Ten white queens: nine promotions of eight pawns.
  for (const int square : {0, 1, 2, 3, 4, 8, 9, 10, 11, 16}) start->m_ucSquares[square] = WHITE_QUEEN;
  TMoveList result;
  EXPECT_THROW(SolveSession(&problem, result, QuietArgs()), ChessException);
  EXPECT_TRUE(result.Empty());
}

// Four solves for all solutions hold every queue; a fifth is warned and
// still runs.
TEST_F(SolveSessionTest, AFifthAllSolutionsSolveIsWarnedAndStillRuns) {
  std::atomic<THintMoveQueue*> places[5];
  std::vector<std::unique_ptr<THintMoveQueueHolder>> holders;
  for (int i = 0; i < 5; ++i) {
    holders.push_back(std::make_unique<THintMoveQueueHolder>(SharedHintMoveQueues()));
    EXPECT_EQ(AcquireHintMoveQueue(*holders.back(), places[i]) != nullptr, i < 4);
  }
  TChessProblem problem;
  SetUpProblem(problem, "8/4P3/8/6k1/4B3/6B1/5Q2/7K w", 2);
  problem.m_nRunOptions |= RO_ALLSOLUTIONS;
  PrepareSolvePass(&problem, 0);
  TRecordingHost window;
  TSolveSessionArgs args = QuietArgs();
  args.m_pWindow = &window;
  TMoveList result;
  SolveSession(&problem, result, args);
  holders.clear();
  ASSERT_EQ(window.m_vMessages.size(), 1u);
  EXPECT_EQ(window.m_vMessages.front().m_sText, "Too many problems being solved at the same time.");
  EXPECT_EQ(window.m_vMessages.front().m_sCaption, "Warning");
  EXPECT_EQ(Texts(result), (std::vector<std::string>{"f2f4", "f2f5"}));
}

// Declining the note about too many queens and pawns ends the solve before
// it starts.
// More than nine queens and pawns of a colour are more than chess can give:
// such a position is refused before the queens-and-pawns question could be
// asked, since the search's lists are not sure to hold its moves.
TEST_F(SolveSessionTest, NineWhitePawnsAreRefusedBeforeAnyQuestion) {
  TChessProblem problem;
  // Nine White pawns and a queen: a position the board holds, chess does not.
  SetUpProblem(problem, "k7/8/PPPPPPPP/8/8/8/P7/K1Q5 w", 2);
  PrepareSolvePass(&problem, 0);
  TRecordingHost window;
  window.m_Answer = THostAnswer::No;
  TSolveSessionArgs args = QuietArgs();
  args.m_pWindow = &window;
  TMoveList result;
  EXPECT_THROW(SolveSession(&problem, result, args), ChessException);
  EXPECT_TRUE(result.Empty());
  EXPECT_TRUE(window.m_vQuestions.empty());
  EXPECT_EQ(problem.m_bFinished.load(), 1);
}

// The hybrid run: the first phase finds one key with the heuristics, the
// brute-force phase all of them.
TEST_F(SolveSessionTest, TheHybridRunEndsWithEveryKey) {
  TChessProblem problem;
  SetUpProblem(problem, "3K4/5p2/5R2/5r1k/8/2Q5/8/8 w", 4);
  TMoveList result;
  HybridBruteForceSolve(&problem, HYBRID_BRUTE_FORCE_RUN, result, QuietArgs());
  EXPECT_EQ(Texts(result), (std::vector<std::string>{"c3h3", "f6f5"}));
  EXPECT_EQ(problem.m_nPassMode, 2);
}

TEST_F(SolveSessionTest, ARegressionTestRunsNoBruteForce) {
  TChessProblem problem;
  SetUpProblem(problem, "6k1/4Rpp1/7R/8/8/3r4/5K2/8 w", 2);
  TSolveSessionArgs args = QuietArgs();
  args.m_bRegression = true;
  g_RunLines.clear();
  TMoveList result;
  HybridBruteForceSolve(&problem, BRUTE_FORCE_RUN, result, args);
  EXPECT_TRUE(result.Empty());
  EXPECT_TRUE(g_RunLines.empty());
}

}  // namespace
