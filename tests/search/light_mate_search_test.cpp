#include <gtest/gtest.h>

#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "problem/chess_problem.h"
#include "search/light_mate_search.h"

namespace {

using movetest::PlayLineByHand;
using movetest::TRootBoard;

// Where White mates, the light search never reports a refutation.
TEST(FindMateLightWhite, NeverRefutesAMate) {
  matepos::TMatePositionSource source(4711);
  TRootBoard root;
  int mates = 0;
  for (int i = 0; i < 600; ++i) {
    TChessboard* b = source.Next(root, 5);
    if (!materef::WhiteMatesWithin(b, 3)) continue;
    ++mates;
    for (std::uint16_t budget : {2, 4})
      ASSERT_EQ(FindMateLightWhite(b, budget), LIGHT_NOT_REFUTED) << matepos::Describe(b) << " budget " << budget;
  }
  EXPECT_GT(mates, 50);
}

TEST(FindMateLightBlack, AtTheHorizonAReplyWithoutMateInOneIsAnswered) {
  // Black to move; Kb7 leaves White no mate in one, but with budget 1 the
  // reply counts as answered.
  TRootBoard board("k7/8/2K5/8/8/8/8/7R b", 4);
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_EQ(FindMateLightBlack(board.get(), 1), LIGHT_NOT_REFUTED);
}

TEST(FindMateLightBlack, NoReplyMateOrStalemate) {
  TRootBoard mated("R5k1/5ppp/8/8/8/8/8/6K1 b", 4);
  ASSERT_TRUE(mated.IsSetUp());
  EXPECT_EQ(FindMateLightBlack(mated.get(), 3), LIGHT_NOT_REFUTED);
  TRootBoard stalemated("k7/8/1Q6/8/8/8/8/6K1 b", 4);
  ASSERT_TRUE(stalemated.IsSetUp());
  EXPECT_EQ(FindMateLightBlack(stalemated.get(), 3), LIGHT_REFUTED);
}

TEST(FindMateLightWhite, EveryMoveRefusedOrGated) {
  // White's only man is the king, and it cannot move: refuted.
  TRootBoard stuck("8/8/8/8/8/1q6/8/K1k5 w", 5);
  ASSERT_TRUE(stuck.IsSetUp());
  EXPECT_EQ(FindMateLightWhite(stuck.get(), 4), LIGHT_REFUTED);
  // Every move gated by the strict surrounded-king heuristic (the Black
  // king keeps three squares): doubtful.
  TRootBoard gated("8/8/8/4k3/8/8/8/K7 w", 5);
  ASSERT_TRUE(gated.IsSetUp());
  gated->m_uiSpecialHeuristics = SH_ASSERTBLACKKINGSURROUNDED;
  gated->m_pSearchContext->m_State->m_bAssertSurroundedStrict = true;
  EXPECT_EQ(FindMateLightWhite(gated.get(), 4), LIGHT_DOUBTFUL);
}

// A stop aimed at another worker's slot does not interrupt this thread; one
// aimed at every thread does.
TEST(FindMateLightWhite, StopsOnlyForItsOwnThread) {
  TChessProblem problem;
  TRootBoard board("k7/8/2K5/8/8/8/8/7R w", 5);
  ASSERT_TRUE(board.IsSetUp());
  AttachSolveControl(board.get(), &problem);
  problem.ForceState(TSolveState::Stop, 5);
  EXPECT_EQ(FindMateLightWhite(board.get(), 4), LIGHT_NOT_REFUTED);
  problem.ForceState(TSolveState::Stop, TARGET_ALL_THREADS);
  EXPECT_EQ(FindMateLightWhite(board.get(), 4), LIGHT_CUT);
  AttachSolveControl(board.get(), nullptr);
}

TEST(RepeatedPositionPlies, FourPliesBackWithoutPawnsOrCaptures) {
  TRootBoard root("k7/8/2K5/8/8/8/8/7R w", 9);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* back = PlayLineByHand(root.get(), {"h1h2", "a8b8", "h2h1", "b8a8"});
  EXPECT_EQ(RepeatedPositionPlies(back), 9);
  TChessboard* fresh = PlayLineByHand(root.get(), {"h1h2", "a8b8", "h2h3", "b8a8"});
  EXPECT_EQ(RepeatedPositionPlies(fresh), 0);
}

}  // namespace
