/*
 * Pins down, on hand-made positions, how a Black pawn one step from promoting is judged: what it
 * safely gains, whether a White piece blockades it, and whether a White move keeps its promotion
 * square guarded. Those boards must set up before a predicate is asked. Random positions then show
 * that the calls leave the board unchanged.
 */
#include "predicates/black_promotion_gains.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(BlackPromotionGains, BestSafePromotion) {
  struct {
    const char* what;
    const char* fen;
    // 8 for the promotion plus the man taken: 8 + 5 = 13 for the rook, 8 + 3 = 11 for the bishop;
    // 0 when no promotion is safe.
    int gain;
  } cases[] = {
      {"taking a rook on a1 that nothing guards", "7k/8/8/8/8/8/1p6/R3K3 b", 13},
      {"the push to an unguarded square", "7k/8/8/8/8/8/1p6/4K3 b", 8},
      {"the White king next to the square", "7k/8/8/8/8/8/1p6/2K5 b", 0},
      {"a pinned pawn takes only its pinner", "8/8/8/8/8/k7/1p6/2B1K3 b", 11},
      {"no pawn on the second rank", "7k/8/8/8/8/1p6/8/4K3 b", 0},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    EXPECT_EQ(BestSafeBlackPromotionGain(b.get()), c.gain) << c.what;
  }
  // In check only the capture of the checker counts.
  TRootBoard check("7R/8/8/8/8/8/1p6/R3K2k b");
  ASSERT_TRUE(check.IsSetUp());
  std::uint8_t out[2];
  // Zero-based file and rank, from then to: b2 to b1. The push leaves the h8 rook's check
  // standing, so it is refused.
  TestSafeBlackPromotion(check.get(), out, 1, 1, 1, 0);
  EXPECT_EQ(out[0], 0);
  TestSafeBlackPromotion(check.get(), out, 1, 1, 0, 0);
  EXPECT_EQ(out[0], 0);  // a1 is not the checker: the rook on h8 is
}

// A pinned defender does not count: c3xb2 would open the e1-a5 diagonal to the bishop.
TEST(BlackPromotionGains, BlockadeAndGuards) {
  struct {
    const char* what;
    const char* fen;
    bool blockade;
  } cases[] = {
      {"a knight in front of a defended pawn", "7k/8/8/8/8/2p5/1p6/1N2K3 w", true},
      {"the pawn undefended", "7k/8/8/8/8/8/1p6/1N2K3 w", false},
      {"the defender pinned", "8/8/8/k7/8/2p5/1p6/1N2B2K w", false},
      {"the White king in front is no blockading piece", "7k/8/8/8/8/2p5/1p6/1K6 w", false},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    EXPECT_EQ(IsWhitePieceBlockadingDefendedBlackPawn(b.get()), c.blockade) << c.what;
  }
  // The rook on a1 is b1's only guard.
  TRootBoard rook("7k/8/8/8/8/8/1p6/R5K1 w");
  ASSERT_TRUE(rook.IsSetUp());
  // From a5 the rook no longer bears on b1 and gives no check.
  EXPECT_FALSE(KeepsGuardOnBlackPromotionSquares(rook.get(), Sq("a1"), Sq("a5")));
  EXPECT_TRUE(KeepsGuardOnBlackPromotionSquares(rook.get(), Sq("a1"), Sq("d1")));  // still on the rank
  EXPECT_TRUE(KeepsGuardOnBlackPromotionSquares(rook.get(), Sq("a1"), Sq("a8")));  // with check
  EXPECT_TRUE(KeepsGuardOnBlackPromotionSquares(rook.get(), Sq("g1"), Sq("g2")));  // not the guard
}

TEST(BlackPromotionGains, LeaveTheBoardAsItWas) {
  TRandomPositions positions(0x2b2b);
  for (int i = 0; i < 800; ++i) {
    TRootBoard b;
    const std::string fen = positions.Next(*b.get(), i % 2 == 1);
    const TChessboard before = *b.get();
    BestSafeBlackPromotionGain(b.get());
    IsWhitePieceBlockadingDefendedBlackPawn(b.get());
    // The targets need not be legal moves; the modulo only keeps them on the board (63 goes to 8).
    for (int s = 0; s < 64; ++s)
      if (IsWhite(b->m_ucSquares[s])) KeepsGuardOnBlackPromotionSquares(b.get(), s, (s + 9) % 64);
    ASSERT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << fen;
  }
}

}  // namespace
