// A double check that keeps the Black king boxed in.

#include "predicates/double_check_boxing.h"

#include <gtest/gtest.h>

#include <cstring>

#include "brute_force_checks.h"
#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::TRootBoard;

TEST(HasDoubleCheckBoxingBlackKing, Cases) {
  struct {
    const char* fen;
    bool expected;
    const char* why;
  } cases[] = {
      // Ng6+ with the rook on the h-file: the king has g8 only, and after
      // Kg8 still fewer than three squares.
      {"7k/6p1/8/8/7N/8/8/K6R w", true, "Nh4-g6 double check"},
      // The knight cannot check by itself: only discovered single checks.
      {"7k/6p1/8/8/8/7N/8/K6R w", false, "no double check"},
      // Without the pawn on g7 the king escapes to g7 and has room there.
      {"7k/8/8/8/7N/8/8/K6R w", false, "Kg7 leaves three or more squares"},
      // No queen, rook or bishop.
      {"7k/6p1/8/8/7N/8/8/K7 w", false, "no line piece"},
      // White in double check.
      {"7k/6p1/8/8/7N/8/2n5/K3r2R w", false, "White in double check"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    std::uint8_t before[64];
    std::memcpy(before, board->m_ucSquares, 64);
    EXPECT_EQ(HasDoubleCheckBoxingBlackKing(board.get()), c.expected) << c.fen << " " << c.why;
    EXPECT_EQ(std::memcmp(before, board->m_ucSquares, 64), 0);
  }
}

TEST(HasDoubleCheckBoxingBlackKing, NeedsAPlyForBlacksReply) {
  TRootBoard board("7k/6p1/8/8/7N/8/8/K6R w", 1);
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_FALSE(HasDoubleCheckBoxingBlackKing(board.get()));
}

// A true answer names a legal White move after which two White men attack
// the Black king.
TEST(DoubleCheckBoxingProperty, TrueMeansALegalDoubleCheck) {
  TRandomPositions random(4711);
  int found = 0;
  for (int i = 0; i < 40000; ++i) {
    TRootBoard root;
    random.Next(*root.get(), true);
    if (!HasDoubleCheckBoxingBlackKing(root.get())) continue;
    ++found;
    bool doubleCheck = false;
    for (const brute::TRefMove& m : brute::CheckingMoves(*root.get(), true)) {
      const TChessboard after = brute::PlayOnSquares(*root.get(), m);
      const int k = brute::KingSquareOf(after, false);
      int attackers = 0;
      for (int s = 0; s < 64; ++s)
        if (IsWhite(after.m_ucSquares[s]) && brute::Attacks(after, s, k)) ++attackers;
      doubleCheck |= attackers >= 2;
    }
    EXPECT_TRUE(doubleCheck) << brute::BoardText(*root.get());
  }
  EXPECT_GT(found, 20);
}

}  // namespace
