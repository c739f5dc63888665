// The walks over one side's moves made on the child slot: what they answer
// when Black has no legal reply, and when no ply is left to make one on.

#include "predicates/side_move_lists.h"

#include <gtest/gtest.h>

#include "move_test_helpers.h"

namespace {

using movetest::TRootBoard;

// Constant verdicts: with these the result of a walk shows how the walk itself decides, not what a
// test found on the board.
constexpr auto kPasses = [](TChessboard*) { return true; };
constexpr auto kFails = [](TChessboard*) { return false; };

// The last three fields are the expected answers under MateOnly, Passes and Fails when Black has
// no legal reply.
struct TNoReplyRow {
  const char* what;
  const char* fen;
  bool mateOnly, passes, fails;
};

TEST(SideMoveLists, WithNoLegalReplyTheWalkAnswersAsAsked) {
  const TNoReplyRow rows[] = {
      {"mate", "7k/6Q1/6K1/8/8/8/8/8 b", true, true, false},
      {"stalemate", "7k/5Q2/6K1/8/8/8/8/8 b", false, true, false},
  };
  for (const TNoReplyRow& row : rows) {
    TRootBoard root(row.fen, 2);
    ASSERT_TRUE(root.IsSetUp()) << row.what;
    TChessboard* b = root.get();
    // Called without a template argument, the walk must answer as MateOnly does. The verdict
    // passed in is the opposite of the answer looked for: kFails where true is possible, kPasses
    // where Fails must give false. So a reply tested by mistake would show.
    EXPECT_EQ(EveryBlackReplyPasses(b, kFails), row.mateOnly) << row.what;
    EXPECT_EQ(EveryBlackReplyPasses<TNoLegalReply::MateOnly>(b, kFails), row.mateOnly) << row.what;
    EXPECT_EQ(EveryBlackReplyPasses<TNoLegalReply::Passes>(b, kFails), row.passes) << row.what;
    EXPECT_EQ(EveryBlackReplyPasses<TNoLegalReply::Fails>(b, kPasses), row.fails) << row.what;
  }
}

TEST(SideMoveLists, ALegalReplyIsPutToTheTestWhateverTheNoReplyAnswer) {
  // Ka8 has a7 only.
  TRootBoard root("k7/8/8/8/8/8/8/KQ6 b", 2);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* b = root.get();
  // Again verdict and no-reply answer are opposites: true under Fails and false under Passes can
  // only come from testing a7.
  EXPECT_TRUE(EveryBlackReplyPasses<TNoLegalReply::Fails>(b, kPasses));
  EXPECT_FALSE(EveryBlackReplyPasses<TNoLegalReply::Passes>(b, kFails));
  int tested = 0;
  // The test may also take the reply as a second argument. Here it confirms that the child hangs
  // under b and that the reply goes to a7; the counter shows it ran exactly once.
  EXPECT_TRUE(EveryBlackReplyPasses(b, [&tested, b](TChessboard* child, TMove reply) {
    ++tested;
    return child->m_pParent == b && reply.m_ucTo == movetest::Sq("a7");
  }));
  EXPECT_EQ(tested, 1);
}

TEST(SideMoveLists, NoPlyLeftForTheChildFailsEveryWalk) {
  TRootBoard black("k7/8/8/8/8/8/8/KQ6 b", 2);
  ASSERT_TRUE(black.IsSetUp());
  // Set after set-up, so the position still has legal moves and kPasses would accept them all. The
  // false answers therefore come from the missing ply, even under Passes.
  black->m_usPliesLeft = 0;
  EXPECT_FALSE(EveryBlackReplyPasses<TNoLegalReply::Passes>(black.get(), kPasses));
  EXPECT_FALSE(EveryBlackReplyPasses<TNoLegalReply::MateOnly>(black.get(), kPasses));
  TRootBoard white("k7/8/8/8/8/8/8/KQ6 w", 2);
  ASSERT_TRUE(white.IsSetUp());
  white->m_usPliesLeft = 0;
  EXPECT_FALSE(SomeWhiteMovePasses(white.get(), kPasses));
}

}  // namespace
