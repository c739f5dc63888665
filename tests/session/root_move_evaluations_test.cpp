// The root preparation of the multithreaded driver evaluates White's first
// moves on the driver's threads: the prepared list (moves, order, marks and
// answer counts), the heuristics chosen and what the search reads of the
// evaluations afterwards are those of the evaluation on one thread, and a
// stop ends the evaluations on every thread. (With a temporary register the
// evaluations share its verdicts, and one evaluation may find a reply
// answered that another stored, as the order of the moves decides on one
// thread: the boards here have none, so that the comparison is exact.)

#include "search/root_move_evaluations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/solve_control.h"
#include "forcedmate/forced_mate_dispatch.h"
#include "forcedmate/forced_mate_layer_hooks.h"
#include "heuristics/heuristics_layer_hooks.h"
#include "installed_layer_hooks.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/solve_bookkeeping.h"
#include "problem/solve_pass.h"
#include "reference_check.h"
#include "search/root_move_preparation.h"
#include "search/root_results.h"
#include "search/search_layer_hooks.h"

namespace {

class RootMoveEvaluations : public TInstalledLayerHooks {
 protected:
  void TearDown() override {
    SetRootEvaluationThreadsForTesting(0);
    TInstalledLayerHooks::TearDown();
  }
};

// A problem whose start board is the driver's board of eight threads.
class TDriverProblem {
 public:
  TDriverProblem(const char* fen, int moves) {
    MakeStartBoard(&m_Problem, 8, 8);
    bool castlingRestricted = false;
    bool enPassant = false;
    TChessboard* board = m_Problem.m_pStartBoard;
    m_bSetUp = ParseFen(board, fen, castlingRestricted, enPassant);
    SetDirectMateMoves(&m_Problem, static_cast<std::uint16_t>(moves));
    board->m_usPliesLeft = board->m_usRootPlies = m_Problem.m_nPlies;
    StateOf(board).m_Line.m_pRootNode = board;
    UseSearchLayerHooks(board);
  }
  TChessboard* Board() { return m_Problem.m_pStartBoard; }
  TChessProblem& Problem() { return m_Problem; }
  bool IsSetUp() const { return m_bSetUp; }

 private:
  TChessProblem m_Problem;
  bool m_bSetUp = false;
};

// What the preparation leaves: the list with each move's marks and answer
// count, the heuristics and the evaluation probe depth the search reads.
struct TPrepared {
  int count = 0;
  int resolved = 0;
  std::vector<std::string> moves;
  std::uint32_t heuristics = 0;
  std::int32_t key = 0;
  std::uint16_t probeDepth = 0;
  bool chosen = false;
  std::vector<std::string> exactOrder;

  bool operator==(const TPrepared&) const = default;
};

std::string MoveWithMarks(TMove m) {
  return movetest::MoveText(m) + "/" + std::to_string(m.m_ucPromotion) + "/" + std::to_string(m.m_ucExtra);
}

TPrepared Prepare(const char* fen, int moves, int threads) {
  SetRootEvaluationThreadsForTesting(threads);
  TDriverProblem driver(fen, moves);
  EXPECT_TRUE(driver.IsSetUp()) << fen;
  TChessboard* board = driver.Board();
  EXPECT_EQ(RootEvaluationThreads(board), threads);
  TMove list[MAX_MOVES + 32];
  const int generated = GenerateRootMoves(board, list);
  TPrepared prepared;
  prepared.count = PrepareRootMoves(board, generated, list, prepared.resolved);
  for (int i = 0; i < prepared.count; ++i) prepared.moves.push_back(MoveWithMarks(list[i]));
  prepared.heuristics = board->m_uiSpecialHeuristics;
  prepared.key = board->m_iHeuristicsKey;
  prepared.probeDepth = StateOf(board).m_HeuristicLine.m_EvaluationProbes.m_usEvaluationProbeDepth;
  prepared.chosen = driver.Problem().m_bHeuristicsChosenByPosition != 0;
  for (const TMove& m : driver.Problem().m_vecExactRootOrder) prepared.exactOrder.push_back(movetest::MoveText(m));
  return prepared;
}

// Published moremovers (#8 to #12), whose evaluations run deep searches.
TEST_F(RootMoveEvaluations, TheDriversThreadsPrepareTheRootAsOneThreadDoes) {
  struct TCase {
    const char* fen;
    int moves;
  };
  const TCase cases[] = {
      {"3rr3/pp1qppk1/7p/5R2/2pPQ1P1/2P4P/PP6/4R1K1 w - -", 8},
      {"4B3/7q/5K1k/8/8/B7/rp6/8 w - -", 10},
      {"8/8/8/8/6R1/2B2p1K/5b2/7k w - -", 12},
      {"2rb4/n1r1p3/pPp2pK1/Pb2kP2/4N2R/1BPp2Pp/p4P2/1R2N1n1 w - -", 12},
  };
  const int shown = refcheck::kScale > 1 ? 1 : static_cast<int>(std::size(cases));
  for (int i = 0; i < shown; ++i) {
    const TCase& c = cases[i];
    const TPrepared one = Prepare(c.fen, c.moves, 1);
    ASSERT_GT(one.count, 1) << c.fen;
    for (const int threads : {2, 8}) {
      const TPrepared many = Prepare(c.fen, c.moves, threads);
      EXPECT_EQ(many.moves, one.moves) << c.fen << ", " << threads << " threads";
      EXPECT_TRUE(many == one) << c.fen << ", " << threads << " threads";
    }
  }
}

// A stop before the evaluations ends them on every thread with nothing to
// search; without the stop the same board is prepared.
TEST_F(RootMoveEvaluations, AStopEndsTheEvaluationsOnEveryThread) {
  for (const int threads : {1, 8}) {
    SetRootEvaluationThreadsForTesting(threads);
    TDriverProblem driver("4B3/7q/5K1k/8/8/B7/rp6/8 w - -", 10);
    ASSERT_TRUE(driver.IsSetUp());
    TMove list[MAX_MOVES + 32];
    const int generated = GenerateRootMoves(driver.Board(), list);
    std::vector<TRootMoveEvaluation> out;
    driver.Problem().StopAll();
    EXPECT_FALSE(EvaluateRootMoves(driver.Board(), list, generated, false, false, threads, out)) << threads;
    driver.Problem().ForceState(TSolveState::Run, TARGET_ALL_THREADS);
    EXPECT_TRUE(EvaluateRootMoves(driver.Board(), list, generated, false, false, threads, out)) << threads;
    ASSERT_EQ(out.size(), static_cast<std::size_t>(generated));
    for (const TRootMoveEvaluation& e : out) EXPECT_TRUE(MovesEqual(e.m_Evaluation.m_Move, list[&e - out.data()]));
  }
}

}  // namespace
