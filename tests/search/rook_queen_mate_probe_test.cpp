#include <gtest/gtest.h>

#include "move_test_helpers.h"
#include "search/rook_queen_mate_probe.h"

namespace {

using movetest::ParseMove;
using movetest::TRootBoard;

TEST(ProbeRookQueenMateNextToKing, NeedsElevenPlies) {
  // Re1-e8 mates at once, but with 10 plies the probe does not look.
  TRootBoard board("7k/6pp/8/8/8/8/8/4R1K1 w", 10);
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_FALSE(ProbeRookQueenMateNextToKing(board.get()));
  board->m_usPliesLeft = board->m_usRootPlies = 11;
  EXPECT_TRUE(ProbeRookQueenMateNextToKing(board.get())) << "a checking move with no reply mates at once";
}

TEST(ProbeRookQueenMateNextToKing, AStalemateIsNoMate) {
  // Rg1-g6 shuts the king in without check: no reply, no mate.
  TRootBoard board("7k/8/8/8/8/8/8/K5R1 w", 11);
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_FALSE(ProbeRookQueenMateNextToKing(board.get()));
}

TEST(IsRookQueenApproachCandidate, FileOrRankBesideTheKingNewlyTaken) {
  // Black king on e8, Black knights on b8, c8 and d8.
  TRootBoard board("1nnnk3/8/R7/8/8/8/8/R3K2R w", 11);
  ASSERT_TRUE(board.IsSetUp());
  struct TCase {
    const char* move;
    bool candidate;
  };
  const TCase cases[] = {
      {"a6d6", true},   // along the rank onto the d-file
      {"a6b6", false},  // along the rank, but the b-file is too far
      {"h1h7", true},   // up the file onto the seventh rank
      {"h1h4", false},  // neither file nor rank beside the king
      {"a1a7", false},  // onto the seventh rank, but four squares away with three men on the walk
  };
  for (const TCase& c : cases)
    EXPECT_EQ(IsRookQueenApproachCandidate(board.get(), ParseMove(c.move)), c.candidate) << c.move;
}

TEST(IsSquareCloseToBlackKingLine, NearTheKingsLinesOnly) {
  TRootBoard board("4k3/8/8/8/8/8/8/4K3 w", 11);
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_TRUE(IsSquareCloseToBlackKingLine(board.get(), 3, 5));   // d6
  EXPECT_TRUE(IsSquareCloseToBlackKingLine(board.get(), 4, 4));   // e5: the king's file, three ranks down
  EXPECT_FALSE(IsSquareCloseToBlackKingLine(board.get(), 0, 0));  // a1: off both lines
  EXPECT_FALSE(IsSquareCloseToBlackKingLine(board.get(), 1, 3));  // b4: two files and four ranks away
}

}  // namespace
