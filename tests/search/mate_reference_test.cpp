// The brute-force reference and the random positions it is asked about: a
// position keeps the plies it was drawn with, also when no double step
// could be set up on it, and a question deeper than the board's plies is
// refused instead of playing past the board stack.

#include <gtest/gtest.h>

#include <stdexcept>

#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "reference_keys.h"

namespace {

TEST(MateReference, RandomPositionsKeepThePliesTheyWereDrawnWith) {
  for (const int plies : {3, 9, 11}) {
    matepos::TMatePositionSource source(34000 + plies);
    movetest::TRootBoard root;
    int doubleSteps = 0;
    for (int i = 0; i < 3000; ++i) {
      const TChessboard* b = source.Next(root, plies);
      ASSERT_EQ(b->m_usPliesLeft, plies) << matepos::Describe(b);
      if (b->m_pParent == nullptr) continue;
      ++doubleSteps;
      ASSERT_EQ(b->m_pParent->m_usPliesLeft, plies + 1) << matepos::Describe(b);
    }
    EXPECT_GT(doubleSteps, 0) << plies << " plies";
  }
}

TEST(MateReference, RefusesQuestionsDeeperThanTheBoard) {
  movetest::TRootBoard root("7k/8/6K1/8/8/8/8/R7 w", 7);
  ASSERT_TRUE(root.IsSetUp());
  EXPECT_TRUE(materef::WhiteMatesWithin(root.get(), 7));
  EXPECT_THROW(materef::WhiteMatesWithin(root.get(), 9), std::logic_error);
  EXPECT_THROW(materef::ReferenceKeys(root.get(), 9), std::logic_error);
}

}  // namespace
