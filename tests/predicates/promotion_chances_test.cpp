#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"
#include "predicates/promotion_chances.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(PromotionTests, WhitePawnFreeToPromote) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      // The Black king on h6 catches the pawn on g7; on h4 it is too far.
      {"8/6P1/7k/8/8/8/8/K7 w", false},
      {"8/6P1/8/8/7k/8/8/K7 w", true},
      // A Black knight covers the promotion square.
      {"8/P7/1n6/8/8/8/7k/K7 w", false},
      // A Black rook that covers neither square, and one that attacks the pawn.
      {"8/P7/8/8/8/8/1r5k/K7 w", true},
      {"8/P6r/8/8/8/8/7k/K7 w", false},
      // Only the pawns on the seventh rank count.
      {"8/8/P7/8/8/8/7k/K7 w", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CanWhitePawnPromote(b.get()), row.expected) << row.fen;
  }
  TRootBoard b("8/P5P1/7k/8/8/8/8/K7 w");
  EXPECT_TRUE(CanWhitePawnOnSquarePromote(b.get(), Sq("a7")));
  EXPECT_FALSE(CanWhitePawnOnSquarePromote(b.get(), Sq("g7")));
  EXPECT_TRUE(CanWhitePawnPromote(b.get()));
}

TEST(PromotionTests, WhitePawnPromotesSafely) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      // The push is blocked; the capture of the rook cannot be answered.
      {"rn5k/1P6/8/8/8/8/8/K7 w", true},
      // A knight on b6 takes back on a8.
      {"rn5k/1P6/1n6/8/8/8/8/K7 w", false},
      // A free push.
      {"7k/1P6/8/8/8/8/8/K7 w", true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CanWhitePawnPromoteSafely(b.get()), row.expected) << row.fen;
  }
}

TEST(PromotionTests, WhiteManIsTheOnlyGuardAgainstABlackPromotion) {
  const struct {
    const char* fen;
    const char* guard;
    bool expected;
  } rows[] = {
      // The rook on h1 alone keeps the d-pawn from d1.
      {"7k/8/8/8/8/8/3p4/K6R w", "h1", true},
      // A second guard: the king on c2 covers d1 too.
      {"7k/8/8/8/8/8/2Kp4/7R w", "h1", false},
      // The man asked about does not guard the square.
      {"7k/8/8/8/8/8/3p4/K5R1 w", "a1", false},
      // The pawn could also take a knight on e1: held while White guards it,
      // not held when nothing guards it.
      {"3R4/8/7k/8/8/8/3p1K2/4N3 w", "d8", true},
      {"3R4/8/7k/K7/8/8/3p4/4N3 w", "d8", false},
      // A Black rook behind the guard covers d1 as well.
      {"7k/8/8/8/8/8/3p4/K3R2r w", "e1", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const TChessboard before = *b.get();
    EXPECT_EQ(CanBlackPawnPromote(b.get(), Sq(row.guard)), row.expected) << row.fen;
    EXPECT_EQ(std::memcmp(before.m_ucSquares, b->m_ucSquares, 64), 0) << row.fen;
    EXPECT_EQ(std::memcmp(before.m_ucFigureCounts, b->m_ucFigureCounts, 10), 0) << row.fen;
  }
}

}  // namespace
