#include <gtest/gtest.h>

#include "move_test_helpers.h"
#include "search/candidate_services.h"

namespace {

using movetest::TRootBoard;

TEST(CountObstaclesTowardBlackKing, MenOnTheKingWalkFromTheSquare) {
  // Black king e8; men on c8, d8, e6, c3 and a2.
  TRootBoard board("2Rnk3/8/4p3/8/8/2P5/P7/7K w", 5);
  ASSERT_TRUE(board.IsSetUp());
  struct TCase {
    const char* square;
    int obstacles;
  };
  const TCase cases[] = {
      {"e6", 0},  // within king distance 2: open whatever stands there
      {"d7", 0},  // beside the king
      {"a1", 2},  // b2 c3 d4 e5 e6 e7: the men on c3 and e6
      {"a8", 2},  // along the rank: c8 and d8
      {"h4", 0},  // g5 f6 e7 are empty
      {"c3", 1},  // the square's own man is not in the way: d4 e5 e6 e7
      {"b6", 1},  // distance 3: c7, then d8
  };
  for (const TCase& c : cases) {
    const int file = c.square[0] - 'a', rank = c.square[1] - '1';
    EXPECT_EQ(CountObstaclesTowardBlackKing(board.get(), file, rank), c.obstacles) << c.square;
  }
}

}  // namespace
