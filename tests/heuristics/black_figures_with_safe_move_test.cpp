// Black figures with a safe move: a move after which White has no mate in
// one, asked after a White pass when White is to move.

#include "heuristics/common/black_figures_with_safe_move.h"

#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"

namespace {

using movetest::TRootBoard;

TEST(BlackFiguresWithSafeMove, CountsAndTheFirstFigure) {
  struct TCase {
    const char* name;
    const char* fen;
    int count;  // up to the full cap
  };
  const TCase cases[] = {
      // Every knight move lets Re8 mate on the back rank; pawns are no figures.
      {"a knight whose moves all allow mate", "6k1/5ppp/8/8/8/2K5/8/n3R3 b", 0},
      {"the same after a White pass", "6k1/5ppp/8/8/8/2K5/8/n3R3 w", 0},
      // The rook on b8 guards e8: now every figure has a safe move.
      {"a rook guarding the back rank frees the knight too", "1r4k1/5ppp/8/8/8/2K5/8/n3R3 b", 2},
      {"three free figures all count", "1r4k1/5ppp/8/8/8/2K5/8/nb2R3 b", 3},
      // After a White pass in check the checking knight counts at once.
      {"the checking knight counts after a pass in check", "6k1/5ppp/8/8/8/2K5/n7/4R3 w", 1},
      {"a lone king has no figure", "6k1/8/8/8/8/2K5/8/4R3 b", 0},
  };
  for (const TCase& c : cases) {
    TRootBoard b(c.fen, 9);
    ASSERT_TRUE(b.IsSetUp()) << c.name;
    unsigned char before[sizeof(TChessboard)];
    std::memcpy(before, b.get(), sizeof before);
    EXPECT_EQ(CountBlackFiguresWithSafeMoveUpTo(b.get(), SAFE_MOVE_FIGURES_CAP), c.count) << c.name;
    EXPECT_EQ(CountBlackFiguresWithSafeMoveUpTo(b.get(), 2), c.count < 2 ? c.count : 2) << c.name;
    EXPECT_EQ(HasBlackFigureWithSafeMove(b.get()), c.count != 0) << c.name;
    EXPECT_EQ(std::memcmp(before, b.get(), sizeof before), 0) << c.name;
  }
}

}  // namespace
