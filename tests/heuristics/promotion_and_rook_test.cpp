#include <gtest/gtest.h>

#include "heuristics/relaxation/promotion_weights.h"
#include "heuristics/relaxation/rook_activity.h"
#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(PromotionWeightTests, BlackSecondRankPawns) {
  const struct {
    const char* fen;
    int expected;  // added to a Black material of 10
  } rows[] = {
      // The square in front empty, or holding the Black king.
      {"7k/8/8/8/8/8/p7/6K1 w", 2},
      {"8/8/8/8/8/8/p7/k5K1 w", 2},
      // Blocked by a White man, it counts only when it can take.
      {"7k/8/8/8/8/8/p7/N5K1 w", 0},
      {"7k/8/8/8/8/8/p7/NN4K1 w", 2},
      // The h-pawn takes toward g1 only.
      {"7k/8/8/8/8/8/7p/K5NB w", 2},
      {"7k/8/8/8/8/8/7p/K6B w", 0},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(AddBlackPromotionWeight(b.get(), 10), 10 + row.expected) << row.fen;
  }
}

TEST(PromotionWeightTests, WhiteForcedPromotion) {
  const struct {
    const char* fen;
    int expected;  // added to a White material of 10
  } rows[] = {
      // A free promotion square far from the Black king.
      {"7k/P7/8/8/8/8/8/6K1 w", 8},
      // Next to the Black king and unguarded: no forced promotion.
      {"8/Pk6/8/8/8/8/8/6K1 w", 0},
      // Guarded by a second piece it is safe again.
      {"8/Pk6/8/8/8/8/8/R5K1 w", 8},
      // In check: the pawn takes the checker on the eighth rank.
      {"1r5k/P7/8/8/8/8/8/1K6 w", 8},
      // A lone queen that is lost costs 7.
      {"Qrk5/pp6/1b6/8/8/8/8/4K3 w", -7},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(AddWhitePromotionWeight(b.get(), 10), 10 + row.expected) << row.fen;
  }
}

TEST(RookActivityTests, RookLineReachesBlackKingZone) {
  const struct {
    const char* fen;
    const char* rook;
    int expected;
  } rows[] = {
      // Directly below the king the file walk answers first: 1; on the
      // king's rank, next to the king's file: 2; further along the rank the
      // rank walk: 1. (Black is to move where the rook gives check.)
      {"8/8/8/4k3/8/8/8/K3R3 b", "e1", 1},   {"8/8/8/4k3/4R3/8/8/K7 b", "e4", 1},  {"8/8/8/3Rk3/8/8/8/K7 b", "d5", 2},
      {"8/8/8/R3k3/8/8/8/K7 b", "a5", 1},    {"8/8/8/8/3R4/8/4k3/K7 w", "d4", 1},  {"8/8/8/8/8/8/3R4/K3k3 w", "d2", 1},
      {"8/8/8/4k3/8/4p3/8/K3R3 w", "e1", 0}, {"8/8/8/R1p1k3/8/8/8/K7 w", "a5", 0}, {"8/8/8/4k3/8/8/8/R6K w", "a1", 0},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(RookLineReachesBlackKingZone(b.get(), Sq(row.rook)), row.expected) << row.fen;
  }
}

TEST(RookActivityTests, PassiveAndUnhelpfulRooks) {
  const struct {
    const char* fen;
    const char* rook;
    bool passive, unhelpful;
  } rows[] = {
      // Walled in by its own men: passive, so of no help.
      {"7k/8/8/8/8/8/P7/RN4K1 w", "a1", true, true},
      // One move reaches the king's rank: not passive, and with few men on
      // the board not unhelpful either.
      {"7k/8/8/8/8/8/8/R5K1 w", "a1", false, false},
      // The only squares that reach the zone are taken on by Black.
      {"1b5k/8/1n6/8/8/8/8/R5K1 w", "a1", true, true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(IsWhiteRookPassive(b.get(), Sq(row.rook)), row.passive) << row.fen;
    EXPECT_EQ(IsWhiteRookUnhelpful(b.get(), Sq(row.rook)), row.unhelpful) << row.fen;
    EXPECT_EQ(b->m_ucSquares[Sq(row.rook)], WHITE_ROOK) << row.fen;
  }
}

TEST(RookActivityTests, NoSquareNamesNoRook) {
  TRootBoard b("7k/8/8/8/8/8/8/R5K1 w");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_EQ(RookLineReachesBlackKingZone(b.get(), NO_SQUARE), 0);
  EXPECT_FALSE(IsWhiteRookPassive(b.get(), NO_SQUARE));
  EXPECT_FALSE(IsWhiteRookUnhelpful(b.get(), NO_SQUARE));
}

TEST(RookActivityTests, CountMenAroundBlackKing) {
  TRootBoard b("8/8/2ppp3/2pkP3/2PPP3/8/8/K7 b");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_EQ(CountMenAroundBlackKing(b.get(), 1), 8);
  EXPECT_EQ(CountMenAroundBlackKing(b.get(), 2), 8);
  EXPECT_EQ(CountMenOnBoard(b.get()), 10);
}

}  // namespace
