#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "move_test_helpers.h"
#include "predicates/white_promotion_fact.h"
#include "random_positions.h"

namespace {

using movetest::TRootBoard;

TEST(CanWhitePawnPromoteByForce, ByThePositionAndThePliesLeft) {
  struct {
    const char* what;
    const char* fen;
    int plies;
    bool promotes;
  } cases[] = {
      {"the promotion square next to the Black king, unguarded", "8/6Pk/8/8/8/8/8/K7 w", 1, false},
      {"the same square guarded by a knight", "8/4N1Pk/8/8/8/8/8/K7 w", 1, true},
      {"a pawn pinned to its king does not step", "5K2/4P3/8/8/1b6/8/8/k7 w", 1, false},
      {"the same pawn unpinned", "5K2/4P3/8/8/8/8/8/k7 w", 1, true},
      {"a rook guards the promotion square", "r7/4P3/8/8/8/8/8/k1K5 w", 1, false},
      {"the pawn takes onto the rook's square", "3r4/4P3/8/8/8/8/8/k1K5 w", 1, true},
      {"in check only the capture of the checker", "3r4/4P3/8/8/8/8/8/k2K4 w", 1, true},
      {"a sixth-rank pawn runs with plies to spare", "8/8/4P3/8/8/8/8/k1K5 w", 3, true},
      {"the same with one ply left", "8/8/4P3/8/8/8/8/k1K5 w", 1, false},
      {"Black to move: every reply lets the pawn through", "8/4P3/8/8/8/8/8/k1K5 b", 2, true},
      {"Black to move: a rook reply guards the square", "8/4P3/8/8/8/8/r7/k1K5 b", 2, false},
      {"Black stalemated: no reply, no promotion", "k7/2Q5/1K6/8/8/8/4P3/8 b", 2, false},
      {"beside the Black king, unescorted, the pawn still takes to the seventh", "3k4/5p2/4P3/8/1B6/8/8/4K3 w", 3,
       true},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen, c.plies);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    EXPECT_EQ(CanWhitePawnPromoteByForce(b.get()), c.promotes) << c.what;
  }
}

// A sixth-rank pawn's step to the seventh that leaves Black a check: the
// full test refuses it, the form without the check test lets it through;
// where nothing checks, or a figure comes to guard the square, both agree.
TEST(CanWhitePawnPromoteByForce, TheCheckTestAfterTheStepToTheSeventh) {
  struct {
    const char* what;
    const char* fen;
    int plies;
    bool asked;
    bool ignored;
  } cases[] = {
      {"after e7 the knight checks from f3", "8/8/4P3/8/8/k7/8/4n1K1 w", 3, false, true},
      {"no Black man to check", "8/8/4P3/8/8/k7/8/6K1 w", 3, true, true},
      {"the rook checks, but it also reaches a8", "8/8/4P3/8/8/7k/r7/6K1 w", 3, false, false},
      {"a seventh-rank pawn promotes at once", "8/4P3/8/8/8/k7/8/4n1K1 w", 1, true, true},
      // Every king move frees b3 for the cornered knight, which then checks
      // the king on d4 after e7.
      {"Black to move: every reply frees the knight's check", "8/8/4P3/8/3K4/1k6/2p5/n1B5 b", 4, false, true},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen, c.plies);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    const TChessboard before = *b.get();
    EXPECT_EQ(CanWhitePawnPromoteByForce(b.get()), c.asked) << c.what;
    EXPECT_EQ(CanWhitePawnPromoteByForce(b.get(), TBlackCheckTest::Asked), c.asked) << c.what;
    EXPECT_EQ(CanWhitePawnPromoteByForce(b.get(), TBlackCheckTest::Ignored), c.ignored) << c.what;
    EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << c.what;
  }
}

// With the Black king on the eighth rank beside the pawn's file the
// covered-squares test comes first; when it fails, the pawn's own steps
// are still tried. The c8 knight spoils the first test (it bears on e7);
// after exf7 the rook keeps the king off e7 and e8, and f8 is out of
// every Black man's reach.
TEST(CanWhitePawnPromoteByForce, TheSixthRankStepsBesideTheBlackKing) {
  struct {
    const char* what;
    const char* fen;
    bool promotes;
  } cases[] = {
      {"the capture away from the king", "2nk4/5p2/4P3/8/8/8/8/K3R3 w", true},
      {"the same capture with the king free to guard f8", "3k4/5p2/4P3/8/8/8/8/K7 w", false},
      {"the push next to the king", "3k4/8/4P3/8/8/8/8/K7 w", false},
      {"both squares ahead covered by the rook", "3k4/8/4P3/8/8/8/8/K3R3 w", true},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen, 3);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    EXPECT_EQ(HasWhitePromotionFact(b.get()), c.promotes) << c.what;
    EXPECT_EQ(CanWhitePawnPromoteByForce(b.get()), c.promotes) << c.what;
    EXPECT_EQ(CanSixthRankWhitePawnBreakThrough(b.get()), c.promotes) << c.what;
  }
}

TEST(CanWhitePawnPromoteByForce, LeavesTheBoardAsItWas) {
  TRandomPositions positions(0x9a7e);
  for (int i = 0; i < 600; ++i) {
    TRootBoard b;
    const std::string fen = positions.Next(*b.get(), i % 2 == 0);
    b->m_usPliesLeft = static_cast<std::uint16_t>(i % 2 == 0 ? 3 : 4);
    const TChessboard before = *b.get();
    CanWhitePawnPromoteByForce(b.get());
    CanWhitePawnPromoteByForce(b.get(), TBlackCheckTest::Ignored);
    ASSERT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << fen;
  }
}

}  // namespace
