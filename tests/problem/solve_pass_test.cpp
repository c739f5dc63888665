// What a problem does before a pass of a solve (scheduler levels, mode
// bits, thread count) and the questions asked of it before solving.

#include <gtest/gtest.h>

#include <string>

#include "board/special_heuristic_bits.h"
#include "platform/processors.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/run_options.h"
#include "problem/solve_overrides.h"
#include "problem/solve_pass.h"
#include "recording_host.h"

namespace {

void SetUpProblem(TChessProblem& problem, const char* fen, int moves) {
  bool castlingRestricted = false;
  bool enPassant = false;
  ASSERT_TRUE(ParseFen(problem.m_pStartBoard, fen, castlingRestricted, enPassant)) << fen;
  SetDirectMateMoves(&problem, static_cast<std::uint16_t>(moves));
}

TEST(PrepareSolvePass, SchedulerLevelsZeroTurnTheCustomSchedulerOff) {
  TChessProblem problem;
  SetUpProblem(problem, "k7/8/2K5/8/8/8/8/7R w", 2);
  problem.m_bCustomScheduler = 1;
  problem.m_shSchedulerLevelsOption = 0;
  PrepareSolvePass(&problem, 0);
  EXPECT_EQ(problem.m_nSchedulerLevels, 0);
  EXPECT_EQ(problem.m_bCustomScheduler, 0);
  // Levels from the settings otherwise: the setting plus one.
  TChessProblem fromSettings;
  SetUpProblem(fromSettings, "k7/8/2K5/8/8/8/8/7R w", 2);
  PrepareSolvePass(&fromSettings, 0);
  EXPECT_EQ(fromSettings.m_nSchedulerLevels, fromSettings.m_Settings.m_nSchedulerLevels + 1);
}

TEST(PrepareSolvePass, ModeBitsFollowTheMachineAndAllSolutions) {
  struct TCase {
    const char* name;
    std::uint32_t runOptions;
    unsigned threadsOverride;
    std::uint8_t modeBits;  // 0: 1 or 5 by the machine's cores, 0x80: 2 or 6
  };
  const bool multiCore = GetNumberOfProcessorCores(false) > 1;
  const TCase cases[] = {
      {"key move by the machine", 0, 0, static_cast<std::uint8_t>(multiCore ? 5 : 1)},
      {"all solutions by the machine", RO_ALLSOLUTIONS, 0, static_cast<std::uint8_t>(multiCore ? 6 : 2)},
      {"one thread asked for, all solutions", RO_ALLSOLUTIONS, 1, static_cast<std::uint8_t>(multiCore ? 6 : 2)},
  };
  for (const TCase& c : cases) {
    TChessProblem problem;
    SetUpProblem(problem, "k7/8/2K5/8/8/8/8/7R w", 2);
    problem.m_nRunOptions = c.runOptions;
    SetThreadsOverride(&problem, c.threadsOverride);
    PrepareSolvePass(&problem, 0);
    // More than one thread adds the threads bit.
    EXPECT_EQ(problem.m_nModeBits & ~MODE_THREADS, c.modeBits & ~MODE_THREADS) << c.name;
  }
  // Bits set by the caller are kept, its mark cleared.
  TChessProblem problem;
  SetUpProblem(problem, "k7/8/2K5/8/8/8/8/7R w", 2);
  problem.m_nModeBits = MODE_ALL_SOLUTIONS | MODE_SET_BY_CALLER;
  SetThreadsOption(&problem, 1);
  PrepareSolvePass(&problem, 0);
  EXPECT_EQ(problem.m_nModeBits, MODE_ALL_SOLUTIONS);
}

// The brute-force phase asks for every logical processor and runs half of
// them per level; its multithreading levels replace the problem's.
TEST(PrepareSolvePass, TheBruteForcePhaseRunsHalfTheLogicalProcessors) {
  TChessProblem problem;
  SetUpProblem(problem, "k7/8/2K5/8/8/8/8/7R w", 2);
  TSolveOverrides overrides;
  overrides.m_llThreads = OVERRIDE_ALL_PROCESSORS;
  overrides.m_cMultithreadingLevels = 2;
  overrides.m_cSchedulerLevels = 0;
  problem.m_pPassSettings = &overrides;
  problem.m_nModeBits = MODE_ALL_SOLUTIONS | MODE_THREADS | MODE_SET_BY_CALLER;
  TChessboard* start = PrepareSolvePass(&problem, 0);
  problem.m_pPassSettings = nullptr;
  const unsigned half = GetNumberOfProcessorCores(true) / 2;
  const unsigned expected = half == 0 ? GetNumberOfProcessorCores(false) : half;
  EXPECT_EQ(problem.m_nThreads, expected);
  EXPECT_EQ(problem.m_nMultithreadingLevels, 2);
  EXPECT_EQ(problem.m_nSchedulerLevels, 0);
  EXPECT_EQ(problem.m_bCustomScheduler, 0);
  EXPECT_EQ(start, problem.m_pStartBoard);
  // The squares survive a new start board.
  EXPECT_EQ(start->m_ucSquares[SquareAt(7, 0)], WHITE_ROOK);
  EXPECT_EQ(start->m_usRootPlies, 3);
}

TEST(PrepareSolvePass, AThreadCountAskedForIsTakenWithTheThreadsBit) {
  TChessProblem problem;
  SetUpProblem(problem, "k7/8/2K5/8/8/8/8/7R w", 2);
  problem.m_nThreadModeOverride = MODE_KEY_MOVE;
  PrepareSolvePass(&problem, 1);
  EXPECT_EQ(problem.m_nThreads, 1);
  EXPECT_EQ(problem.m_nModeBits, MODE_KEY_MOVE | MODE_THREADS);
}

TEST(SchedulerDepthLimit, AllowsLevelsOnlyBeyondTheThreshold) {
  struct TCase {
    std::uint16_t plies;
    std::uint16_t nodeFlags;
    std::int16_t requested;
    std::int16_t allowed;
  };
  const TCase cases[] = {
      {21, 0, 5, 3},
      {21, 0, 2, 2},
      {15, 0, 5, 0},
      {15, 0, -1, -1},
      {21, NF_DEPTH_VARIANT, 5, 2},
      {17, NF_DEPTH_VARIANT, 5, 0},
      {40, 0, 5, 5},
  };
  for (const TCase& c : cases) {
    TChessboard board(false);
    board.m_usRootPlies = c.plies;
    board.m_usNodeFlags = c.nodeFlags;
    EXPECT_EQ(SchedulerDepthLimit(&board, c.requested), c.allowed)
        << c.plies << " plies, flags " << c.nodeFlags << ", asked " << c.requested;
  }
}

// Options apply in key order: surrounded (0x80000) comes after the edge
// (0x4) and clears it.
TEST(ApplyProblemHeuristicOptions, ALaterExclusiveOptionClearsAnEarlierOne) {
  TChessProblem problem;
  SetUpProblem(problem, "k7/8/2K5/8/8/8/8/7R w", 2);
  problem.m_mapHeuristicOptions[SH_KEEPKINGONTHEEDGE] = "";
  problem.m_mapHeuristicOptions[SH_ASSERTBLACKKINGSURROUNDED] = "";
  TChessboard* board = problem.m_pStartBoard;
  board->m_uiSpecialHeuristics = SH_KEEPKINGWITHINEXTEDGE;
  ApplyProblemHeuristicOptions(&problem, board);
  EXPECT_EQ(
      board->m_uiSpecialHeuristics & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED),
      SH_ASSERTBLACKKINGSURROUNDED);
  // "off" in any case clears the bit.
  problem.m_mapHeuristicOptions.clear();
  problem.m_mapHeuristicOptions[SH_ASSERTBLACKKINGSURROUNDED] = "oFf";
  ApplyProblemHeuristicOptions(&problem, board);
  EXPECT_EQ(board->m_uiSpecialHeuristics & SH_ASSERTBLACKKINGSURROUNDED, 0u);
}

TEST(CheckQueensAndPawns, AsksOnlyBeyondNineOfAColour) {
  struct TCase {
    const char* name;
    const char* fen;
    bool asked;
  };
  // Positions the board holds though chess does not.
  const TCase cases[] = {
      {"nine White pawns and a queen", "k7/8/PPPPPPPP/8/8/8/P7/K1Q5 w", true},
      {"nine White pawns", "k7/8/PPPPPPPP/8/8/8/P7/K7 w", false},
      {"eight Black pawns and two queens", "k1qq4/8/8/8/8/8/pppppppp/K7 w", true},
  };
  for (const TCase& c : cases) {
    TChessProblem problem;
    bool castlingRestricted = false;
    bool enPassant = false;
    ParseFen(problem.m_pStartBoard, c.fen, castlingRestricted, enPassant);
    TRecordingHost window;
    window.m_Answer = THostAnswer::No;
    EXPECT_EQ(CheckQueensAndPawns(&problem, &window), !c.asked) << c.name;
    ASSERT_EQ(window.m_vQuestions.size(), c.asked ? 1u : 0u) << c.name;
    if (c.asked) {
      EXPECT_EQ(window.m_vQuestions.front().m_sCaption, "Question");
      EXPECT_EQ(window.m_vQuestions.front().m_sText.find(QueensAndPawnsNote()), 0u);
      EXPECT_NE(window.m_vQuestions.front().m_sText.find("\nDo you want to continue anyway?"), std::string::npos);
      window.m_Answer = THostAnswer::Yes;
      EXPECT_TRUE(CheckQueensAndPawns(&problem, &window)) << c.name;
      // Without a window the note goes to the error stream, the standard
      // output being kept for the results, and the solve goes on.
      testing::internal::CaptureStdout();
      testing::internal::CaptureStderr();
      EXPECT_TRUE(CheckQueensAndPawns(&problem, nullptr)) << c.name;
      const std::string errors = testing::internal::GetCapturedStderr();
      EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.name;
      EXPECT_EQ(errors, "\n" + QueensAndPawnsNote() + "\n") << c.name;
    }
  }
}

}  // namespace
