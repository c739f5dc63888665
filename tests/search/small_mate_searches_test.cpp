// The small mate searches: every mate they claim is a mate within the plies
// left by the minimax reference; the budget, the register and the tracked
// Black man change what they try, never what a mate is.

#include <gtest/gtest.h>

#include <cstring>

#include "board/solve_control.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "reference_check.h"
#include "register/register_caller_protocol.h"
#include "search/search_layer_hooks.h"
#include "search/small_mate_searches.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// Runs the search on random positions: a true answer must be a mate the
// reference confirms, the board must come back unchanged, and with a budget
// of 1 the answer is exactly the mate in one.
template <typename Search>
void CheckSound(std::uint32_t seed, Search search, int* claimed) {
  matepos::TMatePositionSource source(seed, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  for (int i = 0; i < 500 / refcheck::kScale; ++i) {
    TChessboard* b = source.Next(root, 1 + 2 * (i % 3));
    const TChessboard before = *b;
    for (const std::uint16_t budget : {1, 3, 5, 7}) {
      const bool answer = search(b, budget);
      ASSERT_EQ(std::memcmp(&before, b, sizeof before), 0) << matepos::Describe(b);
      if (budget == 1) {
        ASSERT_EQ(answer, materef::WhiteMatesWithin(b, 1)) << matepos::Describe(b);
      } else if (answer) {
        ++*claimed;
        ASSERT_TRUE(materef::WhiteMatesWithin(b, b->m_usPliesLeft)) << matepos::Describe(b) << ", budget " << budget;
      }
    }
  }
}

TEST(FindMateThroughSingleDefences, EveryMateClaimedIsAMate) {
  int claimed = 0;
  CheckSound(
      515, [](TChessboard* b, std::uint16_t budget) { return FindMateThroughSingleDefences(b, budget); }, &claimed);
  EXPECT_GT(claimed, 0);
}

TEST(FindMateLightReduced, EveryMateClaimedIsAMate) {
  int claimed = 0;
  CheckSound(
      616, [](TChessboard* b, std::uint16_t budget) { return FindMateLightReduced(b, budget, NO_SQUARE, NO_SQUARE); },
      &claimed);
  EXPECT_GT(claimed, 0);
}

// Rh8 after Kb6: a mate in two that the single-defence line follows (the
// king's only move allows the mate).
TEST(FindMateThroughSingleDefences, FollowsTheOnlyDefence) {
  TRootBoard board("k7/8/2K5/8/8/8/8/7R w", 5);
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_TRUE(FindMateThroughSingleDefences(board.get(), 5));
  EXPECT_FALSE(FindMateThroughSingleDefences(board.get(), 1)) << "a budget of 1 asks only for the mate in one";
}

// Black: Ka8 boxed in by Kc7 and its own a7-pawn, and a pawn on h7 whose
// only move is h6. Every quiet White move leaves Black that one reply.
TEST(FindMateLightReduced, TheTrackedManReturningHomeSettlesTheReply) {
  TRootBoard board("k7/p1K4p/P7/7P/8/8/8/4B3 w", 3);
  ASSERT_TRUE(board.IsSetUp());
  ASSERT_FALSE(materef::WhiteMatesWithin(board.get(), 3));
  EXPECT_FALSE(FindMateLightReduced(board.get(), 3, Sq("h7"), NO_SQUARE));
  EXPECT_TRUE(FindMateLightReduced(board.get(), 3, Sq("h7"), Sq("h6")));
  EXPECT_FALSE(FindMateLightReduced(board.get(), 3, Sq("h7"), Sq("h5"))) << "h5 is out of reach";
}

TEST(FindMateLightReduced, AStoredMateAnswersAtOnce) {
  TChessProblem problem;
  GetTemporaryRegister(&problem).SetSlotCount(1024);
  TRootBoard board("k7/8/8/3K4/8/8/8/8 w", 11);
  ASSERT_TRUE(board.IsSetUp());
  board->m_pProblem = &problem;
  AttachSolveControl(board.get(), &problem);
  UseSearchLayerHooks(board.get());
  EXPECT_FALSE(FindMateLightReduced(board.get(), 5, NO_SQUARE, NO_SQUARE));
  // Planted against chess: the answer can only come from the register.
  StoreInTemporaryRegister(*problem.m_TemporaryRegister, board.get(), 11, true);
  EXPECT_TRUE(FindMateLightReduced(board.get(), 5, NO_SQUARE, NO_SQUARE));
  board->m_pProblem = nullptr;
  AttachSolveControl(board.get(), nullptr);
}

}  // namespace
