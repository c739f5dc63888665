// White checks that keep the Black king boxed in: the double check, and
// any check whose every evasion leaves the king fewer than three flights.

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

TEST(HasWhiteCheckLeavingKingBoxed, Cases) {
  struct {
    const char* fen;
    bool expected;
    const char* why;
  } cases[] = {
      {"7k/6pp/8/8/8/8/8/R3K3 w", true, "Ra8 mates: no evasion at all"},
      // After Ra8+ Kg7 the White king holds f6 and g6: f7 and h6 are left.
      {"7k/7p/8/5K2/8/8/8/R7 w", true, "Ra8+ Kg7 leaves two flights"},
      {"7k/7p/8/8/8/8/8/R3K3 w", false, "Ra8+ Kg7 and the king has four flights"},
      {"8/8/8/3k4/8/8/8/R3K3 w", false, "every check lets the king into the open"},
      {"7k/8/8/8/8/8/8/4K3 w", false, "no White man can check"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen, 9);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    const TChessboard before = *board.get();
    EXPECT_EQ(HasWhiteCheckLeavingKingBoxed(board.get()), c.expected) << c.fen << ": " << c.why;
    EXPECT_EQ(std::memcmp(&before, board.get(), sizeof before), 0) << c.fen;
  }
}

TEST(HasWhiteCheckLeavingKingBoxed, NeedsAPlyForBlacksEvasion) {
  TRootBoard board("7k/6pp/8/8/8/8/8/R3K3 w", 1);
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_FALSE(HasWhiteCheckLeavingKingBoxed(board.get()));
}

// A true answer rests on a legal White check by the rules.
TEST(HasWhiteCheckLeavingKingBoxed, TrueMeansALegalCheck) {
  TRandomPositions random(1618);
  int found = 0;
  for (int i = 0; i < 3000; ++i) {
    TRootBoard root;
    random.Next(*root.get(), true);
    root->m_usPliesLeft = 5;
    if (!HasWhiteCheckLeavingKingBoxed(root.get())) continue;
    ++found;
    EXPECT_FALSE(brute::CheckingMoves(*root.get(), true).empty()) << brute::BoardText(*root.get());
  }
  EXPECT_GT(found, 20);
}

}  // namespace
