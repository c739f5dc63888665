#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"
#include "predicates/promotion_defences.h"

namespace {

using movetest::ParseMove;
using movetest::Sq;
using movetest::TRootBoard;

TEST(PromotionDefenceTests, MovePinsABlackMan) {
  const struct {
    const char* fen;
    const char* move;
    const char* a;
    const char* b;
    bool expected;
  } rows[] = {
      // The rook lands on the e-file behind the knight next to the king.
      {"4k3/4n3/8/8/8/8/8/R6K w", "a1e1", "e7", "c6", true},
      {"4k3/4n3/8/8/8/8/8/R6K w", "a1e1", "e7", "e6", false},  // along the pin line
      {"4k3/4n3/8/8/8/8/8/R6K w", "a1d1", "e7", "c6", false},  // not on the line
      // A bishop leaves the line and uncovers the rook behind it.
      {"4k3/4n3/8/8/4B3/8/8/4R2K w", "e4c2", "e7", "c6", true},
      {"4k3/4n3/8/8/4B3/8/8/4N2K w", "e4c2", "e7", "c6", false},  // a knight behind pins nothing
      // A bishop lands on the diagonal: the d7 pawn may not step off it.
      {"4k3/3p4/8/8/8/8/8/5B1K w", "f1b5", "d7", "d6", true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const TChessboard before = *b.get();
    EXPECT_EQ(DoesWhiteMovePinBlackMan(b.get(), ParseMove(row.move), Sq(row.a), Sq(row.b)), row.expected)
        << row.fen << " " << row.move;
    EXPECT_EQ(std::memcmp(before.m_ucSquares, b->m_ucSquares, 64), 0);
  }
}

TEST(PromotionDefenceTests, DefenceMoveGates) {
  // A light ending with one White figure; the test needs more than 13 plies.
  TRootBoard shallow("4k3/4n3/8/8/8/8/8/R6K w", 13);
  ASSERT_TRUE(shallow.IsSetUp());
  EXPECT_FALSE(TestWhiteDefenceMove(shallow.get(), ParseMove("a1a2"), Sq("e7"), Sq("f7")));
  TRootBoard deep("4k3/4n3/8/8/8/8/8/R6K w", 15);
  ASSERT_TRUE(deep.IsSetUp());
  // A not next to the king, or B two squares from it: not applicable.
  EXPECT_FALSE(TestWhiteDefenceMove(deep.get(), ParseMove("a1a2"), Sq("e5"), Sq("f7")));
  EXPECT_FALSE(TestWhiteDefenceMove(deep.get(), ParseMove("a1a2"), Sq("e7"), Sq("e5")));
  // A move make-move refuses fails as a defence.
  TRootBoard refused("4k1r1/4n3/8/8/8/8/8/R6K w", 15);
  ASSERT_TRUE(refused.IsSetUp());
  EXPECT_TRUE(TestWhiteDefenceMove(refused.get(), ParseMove("h1g1"), Sq("e7"), Sq("f7")));
  // Too much White material for the test (two rooks and a queen).
  TRootBoard heavy("4k3/4n3/8/8/8/8/8/RRQ4K w", 15);
  EXPECT_FALSE(TestWhiteDefenceMove(heavy.get(), ParseMove("a1a2"), Sq("e7"), Sq("f7")));
  // A move uncovering a check is no defence test at all.
  TRootBoard uncover("4k3/3n4/8/3p4/4P3/8/8/4R2K w", 15);
  ASSERT_TRUE(uncover.IsSetUp());
  EXPECT_FALSE(TestWhiteDefenceMove(uncover.get(), ParseMove("e4d5"), Sq("d7"), Sq("f7")));
}

TEST(PromotionDefenceTests, BlackPromotionSquare) {
  // No Black pawn on the second rank of the file: plain.
  TRootBoard empty("4k3/8/8/8/8/8/8/4K3 w");
  ASSERT_TRUE(empty.IsSetUp());
  EXPECT_EQ(EvaluateBlackPromotionSquare(empty.get(), 3, 1), PROMOTION_SQUARE_PLAIN);
  // A pawn on d2 with the flag other than 1: plain.
  TRootBoard pawn("4k3/8/8/8/8/8/3p4/7K w");
  ASSERT_TRUE(pawn.IsSetUp());
  EXPECT_EQ(EvaluateBlackPromotionSquare(pawn.get(), 3, 0), PROMOTION_SQUARE_PLAIN);
  // A blocked pawn without captures: plain.
  TRootBoard blocked("4k3/8/8/8/8/8/3p4/3N3K w");
  EXPECT_EQ(EvaluateBlackPromotionSquare(blocked.get(), 3, 1), PROMOTION_SQUARE_PLAIN);
  // A White man on d1 that Black takes while nothing can guard d1 again.
  TRootBoard unguardable("8/8/8/8/8/8/2k5/3N3K w");
  ASSERT_TRUE(unguardable.IsSetUp());
  EXPECT_EQ(EvaluateBlackPromotionSquare(unguardable.get(), 3, 0), PROMOTION_SQUARE_UNGUARDABLE);
}

}  // namespace
