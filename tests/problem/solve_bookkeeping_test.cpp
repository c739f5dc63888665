#include "problem/solve_bookkeeping.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "platform/processors.h"
#include "problem/run_options.h"
#include "recording_host.h"
#include "test_positions.h"

namespace {

const TMove a = MakeMove(1, 18), b = MakeMove(6, 21), c = MakeMove(12, 28), d = MakeMove(11, 27);

class SolveBookkeeping : public ::testing::Test {
 protected:
  SolveBookkeeping() { SetCachedProcessorCounts(1, 1); }
  ~SolveBookkeeping() override { SetCachedProcessorCounts(0, 0); }

  std::vector<TMove>& Moves() { return m_Problem.m_vPreferredFirstMoves; }
  std::vector<bool>& Bits() { return m_Problem.m_vPreferredFirstMoveEnabled; }
  static bool Same(const std::vector<TMove>& x, const std::vector<TMove>& y) {
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), MovesEqual);
  }

  TChessProblem m_Problem;
};

TEST_F(SolveBookkeeping, PreferredMoveEnableBits) {
  SetPreferredMoveEnabled(&m_Problem, a, true);   // new: appended enabled
  SetPreferredMoveEnabled(&m_Problem, b, false);  // new: appended disabled
  EXPECT_TRUE(Same(Moves(), {a, b}));
  EXPECT_EQ(Bits(), (std::vector<bool>{true, false}));
  SetPreferredMoveEnabled(&m_Problem, b, true);  // a disabled move stays disabled
  EXPECT_EQ(Bits(), (std::vector<bool>{true, false}));
  SetPreferredMoveEnabled(&m_Problem, MakeMove(1, 18, MOVE_MARK_FILTERED, 9), false);  // same move, marks ignored
  EXPECT_EQ(Bits(), (std::vector<bool>{false, false}));

  // A move beyond the bit vector is left alone.
  Moves().push_back(c);
  SetPreferredMoveEnabled(&m_Problem, c, true);
  EXPECT_EQ(Bits().size(), 2u);
  // A new move first brings the bits to the length of the moves.
  SetPreferredMoveEnabled(&m_Problem, d, true);
  EXPECT_EQ(Bits(), (std::vector<bool>{false, false, false, true}));

  // Clearing leaves the bits; the next new move cuts them to the moves.
  ClearPreferredFirstMoves(&m_Problem);
  EXPECT_TRUE(Moves().empty());
  EXPECT_EQ(Bits().size(), 4u);
  SetPreferredMoveEnabled(&m_Problem, a, true);
  EXPECT_EQ(Bits(), (std::vector<bool>{true}));
}

TEST_F(SolveBookkeeping, RemoveEnabledPreferredMove) {
  SetPreferredMoveEnabled(&m_Problem, a, true);
  SetPreferredMoveEnabled(&m_Problem, b, false);
  EXPECT_FALSE(RemoveEnabledPreferredMove(&m_Problem, b));  // disabled: kept
  EXPECT_FALSE(RemoveEnabledPreferredMove(&m_Problem, c));  // absent
  EXPECT_TRUE(RemoveEnabledPreferredMove(&m_Problem, a));
  EXPECT_TRUE(Same(Moves(), {b}));
  EXPECT_EQ(Bits(), (std::vector<bool>{false}));
  Moves().push_back(c);  // beyond the bits
  EXPECT_FALSE(RemoveEnabledPreferredMove(&m_Problem, c));
}

TEST_F(SolveBookkeeping, PushPreferredMoveFrontMovesEachBitWithItsEntry) {
  Moves() = {a, b, c};
  Bits() = {true, false, true};
  PushPreferredMoveFront(&m_Problem, b);
  EXPECT_TRUE(Same(Moves(), {b, a, c}));
  EXPECT_EQ(Bits(), (std::vector<bool>{false, true, true}));
  PushPreferredMoveFront(&m_Problem, c);
  EXPECT_TRUE(Same(Moves(), {c, b, a}));
  EXPECT_EQ(Bits(), (std::vector<bool>{true, false, true}));
  // A new move comes with a clear bit and is held once.
  PushPreferredMoveFront(&m_Problem, d);
  EXPECT_TRUE(Same(Moves(), {d, c, b, a}));
  EXPECT_EQ(Bits(), (std::vector<bool>{false, true, false, true}));
  PushPreferredMoveFront(&m_Problem, d);
  EXPECT_TRUE(Same(Moves(), {d, c, b, a}));
  EXPECT_EQ(Bits(), (std::vector<bool>{false, true, false, true}));
}

TEST_F(SolveBookkeeping, PushPreferredMoveFrontGivesEntriesWithoutBitsClearOnes) {
  Moves() = {a, b, c};
  Bits() = {true};
  PushPreferredMoveFront(&m_Problem, c);
  EXPECT_TRUE(Same(Moves(), {c, a, b}));
  EXPECT_EQ(Bits(), (std::vector<bool>{false, true, false}));
}

TEST_F(SolveBookkeeping, BuildPreferredFirstMoves) {
  const struct {
    const char* m_sName;
    std::vector<TFirstMoveRecord> m_vRecords;
    bool m_bEnables;
    TMove m_Enabled;
  } cases[] = {
      {"cheap moves: the slowest wins", {{a, 30, 10, 1}, {b, 20, 900, 1}}, true, b},
      {"many nodes win", {{a, 100, 10, 1}, {b, 20, 900, 1}}, true, a},
      {"first record without a known short mate", {{a, 30, 10, 1}, {b, 20, 900, 0}}, true, b},
      {"the most nodes after the first pick", {{a, 40, 10, 1}, {b, 50, 0, 0}, {c, 60, 1, 1}}, true, c},
      {"slow but chosen move took a third", {{a, 10, 60, 1}, {b, 20, 70, 1}}, true, b},
      {"nothing when no nodes", {{a, 0, 10, 1}, {b, 0, 900, 1}}, false, a},
      {"negative nodes", {{a, -5, 10, 1}}, false, a},
  };
  for (const auto& c : cases) {
    TChessProblem problem;
    BuildPreferredFirstMoves(&problem, c.m_vRecords);
    if (!c.m_bEnables) {
      EXPECT_TRUE(problem.m_vPreferredFirstMoves.empty()) << c.m_sName;
      continue;
    }
    ASSERT_EQ(problem.m_vPreferredFirstMoves.size(), 1u) << c.m_sName;
    EXPECT_TRUE(MovesEqual(problem.m_vPreferredFirstMoves[0], c.m_Enabled)) << c.m_sName;
    EXPECT_EQ(problem.m_vPreferredFirstMoveEnabled, (std::vector<bool>{true})) << c.m_sName;
  }
}

TEST_F(SolveBookkeeping, BuildPreferredFirstMovesRecordsNodesOnce) {
  BuildPreferredFirstMoves(&m_Problem, {});
  EXPECT_TRUE(Moves().empty());
  m_Problem.m_pSolveState->m_mapFirstMoveNodes[7] = 7;
  BuildPreferredFirstMoves(&m_Problem, {{a, 100, 1, 1}, {b, 0, 1, 1}, {c, 3, 1, 1}});
  const auto& nodes = *GetFirstMoveNodes(&m_Problem);
  EXPECT_EQ(nodes.size(), 2u);  // the old map is emptied; moves with 0 nodes are left out
  EXPECT_EQ(nodes.at(MoveKey(a)), 100);
  EXPECT_EQ(nodes.at(MoveKey(c)), 3);
  // With preferred moves present nothing is rebuilt.
  BuildPreferredFirstMoves(&m_Problem, {{d, 1000, 1, 1}});
  EXPECT_TRUE(Same(Moves(), {a}));
  EXPECT_EQ(nodes.count(MoveKey(d)), 0u);
}

// A key proven at a root: the first-move statistics keep the solve's count
// of positions under the move that led to the root board when it ranks
// higher than the count kept for that move; a board at the top of its line
// or after a pass keeps nothing.
TEST_F(SolveBookkeeping, RecordSolvedMoveBoardKeepsTheHighestCountUnderTheMoveToTheBoard) {
  struct TCase {
    const char* name;
    bool withLine;
    TMove lastMove;
    std::int64_t kept;  // -1: nothing kept for the move yet
    std::uint64_t positions;
    std::int64_t after;  // -1: nothing kept afterwards
  };
  const TCase cases[] = {
      {"a move met first", true, a, -1, 40, 40},
      {"a higher count ranks higher", true, a, 30, 40, 40},
      {"a lower count does not", true, a, 50, 40, 50},
      {"the marks of the move do not count", true, MakeMove(1, 18, MOVE_MARK_FILTERED, 9), 30, 40, 40},
      {"the top of its line", false, a, -1, 40, -1},
      {"after a pass", true, MakeMove(1, 1), -1, 40, -1},
  };
  TChessboard parent(false);
  for (const TCase& c : cases) {
    TChessProblem problem;
    if (c.kept >= 0) problem.m_pSolveState->m_mapFirstMoveNodes[MoveKey(a)] = c.kept;
    problem.m_nNodeCount = c.positions;
    TChessboard board(false);
    board.m_pParent = c.withLine ? &parent : nullptr;
    board.m_LastMove = c.lastMove;
    RecordSolvedMoveBoard(&problem, &board);
    const auto& nodes = problem.m_pSolveState->m_mapFirstMoveNodes;
    if (c.after < 0) {
      EXPECT_TRUE(nodes.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(nodes.size(), 1u) << c.name;
    EXPECT_EQ(nodes.at(MoveKey(a)), c.after) << c.name;
  }
}

TEST_F(SolveBookkeeping, ProgressPercent) {
  m_Problem.m_nProgressFactor = 2;
  m_Problem.m_nProgressTotal = 5;
  for (int i = 0; i < 3; ++i) UpdateProgressPercent(&m_Problem);
  EXPECT_EQ(m_Problem.m_nProgressCount, 3u);
  EXPECT_FLOAT_EQ(m_Problem.m_fProgressPercent, 30.0f);

  m_Problem.m_bDefenceAnalysis = 1;
  UpdateProgressPercent(&m_Problem);
  EXPECT_EQ(m_Problem.m_nProgressCount, 3u);
  m_Problem.m_bDefenceAnalysis = 0;
  m_Problem.m_bPositionAnalysis = 1;
  m_Problem.m_bAnalysisProgressOff = 1;
  UpdateProgressPercent(&m_Problem);
  EXPECT_EQ(m_Problem.m_nProgressCount, 3u);
  m_Problem.m_bAnalysisProgressOff = 0;
  UpdateProgressPercent(&m_Problem);  // a position analysis alone still counts
  EXPECT_EQ(m_Problem.m_nProgressCount, 4u);
  EXPECT_FLOAT_EQ(m_Problem.m_fProgressPercent, 40.0f);

  // Before factor and total are set the count goes on, but nothing is divided by zero.
  TChessProblem fresh;
  UpdateProgressPercent(&fresh);
  EXPECT_EQ(fresh.m_nProgressCount, 1u);
  EXPECT_EQ(fresh.m_fProgressPercent, 0.0f);
}

TEST_F(SolveBookkeeping, ProgressAndPairsFromSeveralThreads) {
  m_Problem.m_nProgressFactor = 1;
  m_Problem.m_nProgressTotal = 1;
  constexpr int threads = 8, perThread = 5000, shared = 100, own = 50;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < perThread; ++i) UpdateProgressPercent(&m_Problem);
      for (int i = 0; i < shared; ++i) InsertPairLocked(&m_Problem, 0x80u + i, i);
      for (int i = 0; i < own; ++i) InsertPairLocked(&m_Problem, 0x1000u * (t + 1), -i);
    });
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(m_Problem.m_nProgressCount, std::uint64_t{threads} * perThread);
  EXPECT_EQ(m_Problem.m_pSolveState->m_setHeuristicPairs.size(), std::size_t{shared + threads * own});
  // The total started at 1 and grew by one per new pair.
  EXPECT_EQ(m_Problem.m_nProgressTotal, 1u + shared + threads * own);
  EXPECT_EQ(m_Problem.m_pSolveState->m_setHeuristicPairs.count({0x1000u, static_cast<std::uint32_t>(-3)}), 1u);
}

TEST_F(SolveBookkeeping, FlagsAndCallback) {
  EXPECT_FALSE(GetStopOnFirstSolutionRelax(&m_Problem));
  m_Problem.m_bStopRelaxOnFirstSolution = 1;
  EXPECT_TRUE(GetStopOnFirstSolutionRelax(&m_Problem));
  SetFirstSolutionFound(&m_Problem);
  EXPECT_EQ(m_Problem.m_bFirstSolutionFound, 1);
  SetRegisterProbeUsed(&m_Problem);
  EXPECT_EQ(m_Problem.m_bRegisterProbeUsed, 1);

  // Progress goes to the host of the board's solve, and only there.
  TChessboard* board = m_Problem.m_pStartBoard;
  EXPECT_FALSE(ReportEngineProgress(nullptr));
  EXPECT_FALSE(ReportEngineProgress(board));
  TRecordingHost host;
  m_Problem.m_pHost = &host;
  EXPECT_TRUE(ReportEngineProgress(board));
  EXPECT_TRUE(ReportEngineProgress(nullptr, board));  // the thread of that key ended
  m_Problem.m_pHost = nullptr;
  EXPECT_FALSE(ReportEngineProgress(board));
  ASSERT_EQ(host.m_vProgress.size(), 2u);
  EXPECT_EQ(host.m_vProgress[0].m_pBoard, board);
  EXPECT_EQ(host.m_vProgress[1].m_pBoard, nullptr);
  EXPECT_EQ(host.m_vProgress[1].m_pThreadKey, board);
}

TEST_F(SolveBookkeeping, RootMoves) {
  TChessboard* board = m_Problem.m_pStartBoard;
  // The rook on e2 is pinned by the rook on e8.
  ASSERT_TRUE(SetUpPosition(*board, "4r2k/8/8/8/8/8/4R3/4K3 w", 5));
  TRootMoveData data{};
  data.m_ucSquares[0] = 44;
  data.m_ucCount = 1;
  EXPECT_TRUE(RecordRootMove(&m_Problem, board, MakeMove(E2, E5), data));
  EXPECT_FALSE(RecordRootMove(&m_Problem, board, MakeMove(E2, A2), data));  // leaves the king in check
  EXPECT_TRUE(HasRootMove(&m_Problem, MakeMove(E2, E5, MOVE_MARK_FILTERED, 3)));
  EXPECT_FALSE(HasRootMove(&m_Problem, MakeMove(E2, A2)));
  EXPECT_FALSE(HasNullRootMove(&m_Problem));
  const TRootMoveEntry& entry = m_Problem.m_pRootMoves->at(MoveKey(MakeMove(E2, E5)));
  EXPECT_EQ(entry.m_Board.m_ucSquares[E5], WHITE_ROOK);
  EXPECT_EQ(entry.m_Board.m_ucSquares[E2], EMPTY);
  EXPECT_EQ(entry.m_Board.m_pParent, board);
  EXPECT_EQ(entry.m_Board.m_usPliesLeft, 4);
  EXPECT_EQ(entry.m_Data.m_ucSquares[0], 44);
  EXPECT_EQ(board->m_ucSquares[E2], WHITE_ROOK);  // the root board itself is untouched

  // A pass stands for the position itself; a second record replaces the first.
  EXPECT_TRUE(RecordRootMove(&m_Problem, board, MakeMove(E1, E1), data));
  EXPECT_TRUE(HasNullRootMove(&m_Problem));
  EXPECT_EQ(
      std::memcmp(m_Problem.m_pRootMoves->at(MoveKey(MakeMove(E1, E1))).m_Board.m_ucSquares, board->m_ucSquares, 64),
      0);
  data.m_ucCount = 0;
  EXPECT_TRUE(RecordRootMove(&m_Problem, board, MakeMove(E2, E5), data));
  EXPECT_EQ(m_Problem.m_pRootMoves->size(), 2u);
  EXPECT_EQ(m_Problem.m_pRootMoves->at(MoveKey(MakeMove(E2, E5))).m_Data.m_ucCount, 0);
  (void)A1;
  (void)E8;
  (void)H8;
}

TEST_F(SolveBookkeeping, ExpectedSortWhiteMoves) {
  auto& expected = m_Problem.m_lExpectedSortWhiteMoves;
  expected.Add(MakeMove(D2, D4));
  expected.Add(MakeMove(E2, E4));
  const TMove rootOrder[] = {MakeMove(E2, E4), MakeMove(D2, D4)};

  CompareExpectedSortWhiteMoves(&m_Problem, rootOrder, 2);
  EXPECT_EQ(m_Problem.State(), TSolveState::Stop);
  EXPECT_EQ(m_Problem.Target(), TARGET_ALL_THREADS);
  EXPECT_EQ(expected.m_vMoves[0].m_ucFrom, D2 + 64);
  EXPECT_EQ(expected.m_vMoves[0].m_ucTo, D4 + 64);
  EXPECT_EQ(expected.m_vMoves[1].m_ucFrom, E2);  // the comparison ended at the first failure
  // Compared again before the text was taken: still marked once.
  CompareExpectedSortWhiteMoves(&m_Problem, rootOrder, 2);
  EXPECT_EQ(expected.m_vMoves[0].m_ucFrom, D2 + 64);
  EXPECT_EQ(CheckExpectedSortWhiteMoves(&m_Problem), "ExpectedSortWhiteMoves failed: move 1");
  EXPECT_EQ(expected.m_vMoves[0].m_ucFrom, D2);
  EXPECT_EQ(CheckExpectedSortWhiteMoves(&m_Problem), "");
}

TEST_F(SolveBookkeeping, ExpectedSortWhiteMovesThatHold) {
  auto& expected = m_Problem.m_lExpectedSortWhiteMoves;
  expected.Add(MakeMove(D2, D4));
  const TMove order[] = {MakeMove(D2, D4, 0, 5), MakeMove(E2, E4)};
  CompareExpectedSortWhiteMoves(&m_Problem, order, 2);
  EXPECT_EQ(m_Problem.State(), TSolveState::Run);
  EXPECT_EQ(CheckExpectedSortWhiteMoves(&m_Problem), "");

  // More expected moves than White has: the missing one fails.
  expected.Add(MakeMove(E2, E4));
  expected.Add(MakeMove(A1, A2));
  CompareExpectedSortWhiteMoves(&m_Problem, order, 2);
  EXPECT_EQ(m_Problem.State(), TSolveState::Stop);
  EXPECT_EQ(CheckExpectedSortWhiteMoves(&m_Problem), "ExpectedSortWhiteMoves failed: move 3");
}

TEST_F(SolveBookkeeping, ExpectedSortWhiteMovesMirrored) {
  m_Problem.m_lExpectedSortWhiteMoves.Add(MakeMove(E2, E4));
  m_Problem.m_bMirrored = 1;
  const TMove mirroredOrder[] = {MakeMove(D2, D4)};  // e-file mirrored is the d-file
  CompareExpectedSortWhiteMoves(&m_Problem, mirroredOrder, 1);
  EXPECT_EQ(m_Problem.State(), TSolveState::Run);
  m_Problem.m_bMirrored = 0;
  m_Problem.m_bMirrorRun = 1;
  CompareExpectedSortWhiteMoves(&m_Problem, mirroredOrder, 1);
  EXPECT_EQ(m_Problem.State(), TSolveState::Run);
  m_Problem.m_bMirrorRun = 0;
  CompareExpectedSortWhiteMoves(&m_Problem, mirroredOrder, 1);
  EXPECT_EQ(m_Problem.State(), TSolveState::Stop);
}

TEST_F(SolveBookkeeping, ExpectedSortWhiteMovesOnlyStopsInAnyCase) {
  m_Problem.m_nRunOptions = RO_EXPECTEDSORTWHITEMOVES | RO_EXPECTEDSORTWHITEMOVESONLY;
  const TMove order[] = {MakeMove(D2, D4)};
  CompareExpectedSortWhiteMoves(&m_Problem, order, 1);  // nothing expected, still stops
  EXPECT_EQ(m_Problem.State(), TSolveState::Stop);
  m_Problem.ForceState(TSolveState::Run, m_Problem.Target());
  m_Problem.m_lExpectedSortWhiteMoves.Add(MakeMove(D2, D4));
  CompareExpectedSortWhiteMoves(&m_Problem, order, 1);
  EXPECT_EQ(m_Problem.State(), TSolveState::Stop);
  EXPECT_EQ(CheckExpectedSortWhiteMoves(&m_Problem), "");
}

}  // namespace
