// The forced-mate search of the pruning checks: a mate it claims is a mate
// within its plies by the minimax reference; at a limit of two moves it is
// exactly the mate-in-two test; the register answers it as the heuristics
// allow.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "board/heuristics_key.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "reference_check.h"
#include "register/register_caller_protocol.h"
#include "search/forced_mate_pruning_search.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

TEST(FindForcedMateForPruningChecks, EveryMateClaimedIsAMateAndTwoMovesAreExact) {
  matepos::TMatePositionSource source(1313, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  int claimed = 0;
  for (int i = 0; i < 300 / refcheck::kScale; ++i) {
    TChessboard* b = source.Next(root, 1 + 2 * (i % 4));
    b->m_ucSearchMode = 2;
    const TChessboard before = *b;
    const int left = b->m_usPliesLeft;
    ASSERT_EQ(FindForcedMateForPruningChecks(b, 2) == TNodeResult::Mate,
              materef::WhiteMatesWithin(b, std::min(left, 3)))
        << matepos::Describe(b) << ", plies " << left;
    if (FindForcedMateForPruningChecks(b, PRUNING_FORCED_MATE_LIMIT) == TNodeResult::Mate) {
      ++claimed;
      ASSERT_TRUE(materef::WhiteMatesWithin(b, std::min(left, 7))) << matepos::Describe(b) << ", plies " << left;
    }
    ASSERT_EQ(std::memcmp(&before, b, sizeof before), 0) << matepos::Describe(b);
  }
  EXPECT_GT(claimed, 0);
}

// Kc6, Kb8, Kb6, Ka8, Rh8: a mate in three, no mate in two.
TEST(FindForcedMateForPruningChecks, FindsAShortMateAtFourMoves) {
  TRootBoard board("k7/8/8/3K4/8/8/8/7R w", 7);
  ASSERT_TRUE(board.IsSetUp());
  UseSearchLayerHooks(board.get());
  board->m_ucSearchMode = 2;
  ASSERT_TRUE(materef::WhiteMatesWithin(board.get(), 5));
  EXPECT_EQ(FindForcedMateForPruningChecks(board.get(), PRUNING_FORCED_MATE_LIMIT), TNodeResult::Mate);
  EXPECT_EQ(FindForcedMateForPruningChecks(board.get(), 2), TNodeResult::NoMate) << "no mate in two";
}

// Under SH_FINDFORCEDMATE a doubtful register answer is a "no" at once,
// even where chess has a mate in one.
TEST(FindForcedMateForPruningChecks, ADoubtfulRegisterAnswerUnderTheSwitchIsNo) {
  TChessProblem problem;
  GetTemporaryRegister(&problem).SetSlotCount(1024);
  TRootBoard board("k7/8/1K6/8/8/8/8/7R w", 11);
  ASSERT_TRUE(board.IsSetUp());
  board->m_pProblem = &problem;
  AttachSolveControl(board.get(), &problem);
  UseSearchLayerHooks(board.get());
  board->m_ucSearchMode = 1;
  board->m_uiSpecialHeuristics = SH_FINDFORCEDMATE;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board.get());
  StoreDoubtfulInTemporaryRegister(*problem.m_TemporaryRegister, board.get(), 11);
  EXPECT_EQ(FindForcedMateForPruningChecks(board.get(), PRUNING_FORCED_MATE_LIMIT), TNodeResult::NoMate);
  board->m_uiSpecialHeuristics = 0;
  board->m_iHeuristicsKey = 0;
  EXPECT_EQ(FindForcedMateForPruningChecks(board.get(), PRUNING_FORCED_MATE_LIMIT), TNodeResult::Mate)
      << "the doubtful answer belongs to the heuristics' key";
  board->m_pProblem = nullptr;
  AttachSolveControl(board.get(), nullptr);
}

}  // namespace
