#include "heuristics/sea_snake/extra_move_classes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "board/move_generators.h"
#include "move_test_helpers.h"

namespace {

using movetest::TRootBoard;

int CountOf(const TMove* moves, int n, const char* text) {
  const TMove m = movetest::ParseMove(text);
  return static_cast<int>(std::count_if(moves, moves + n, [&](const TMove& x) { return MovesEqual(x, m); }));
}

TEST(SeaSnakeFirstRankRook, AppendsTheRooksMovesOnce) {
  // The rook on a1 has seven moves up the a-file and three along the first
  // rank up to its own king.
  TRootBoard root("7k/8/8/8/8/8/8/R3K3 w", 9);
  ASSERT_TRUE(root.IsSetUp());
  TMove moves[MAX_MOVES];
  moves[0] = movetest::ParseMove("a1b1");
  const int n = sea_snake::AppendFirstRankRookMoves(root.get(), movetest::Sq("a1"), 1, moves);
  EXPECT_EQ(n, 10) << "a1-b1 was listed already";
  for (const char* m : {"a1b1", "a1d1", "a1a2", "a1a8"}) EXPECT_EQ(CountOf(moves, n, m), 1) << m;
  EXPECT_EQ(CountOf(moves, n, "e1f1"), 0) << "only the rook's moves";
  EXPECT_EQ(sea_snake::AppendFirstRankRookMoves(root.get(), movetest::Sq("e1"), 3, moves), 3) << "no rook there";
}

}  // namespace
