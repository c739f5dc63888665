#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"
#include "predicates/king_path_length.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

std::uint8_t PathLength(TChessboard* board, const char* from, const char* to, const std::int8_t* open) {
  return GetKingPathLength(board, from[0] - 'a', from[1] - '1', to[0] - 'a', to[1] - '1', open);
}

TEST(KingPathLength, StraightWalksAndClosedSquares) {
  std::int8_t open[64];
  std::memset(open, 1, sizeof open);
  TRootBoard b("7k/8/8/8/8/8/8/K7 w");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_EQ(PathLength(b.get(), "a1", "a1", open), 0);
  EXPECT_EQ(PathLength(b.get(), "a1", "d4", open), 3);
  EXPECT_EQ(PathLength(b.get(), "a1", "a5", open), 4);
  // The walk ends next to the target and then steps onto it: g7, guarded by
  // the Black king, is reached over f6.
  EXPECT_EQ(PathLength(b.get(), "a1", "g7", open), 6);
  // A wall of closed squares on the third rank with a gap on b3.
  for (int f = 0; f < 8; ++f) open[SquareAt(f, 2)] = f == 1 ? 1 : 0;
  EXPECT_EQ(PathLength(b.get(), "a1", "a5", open), 4);
  // The king never winds back next to, or two free steps from, a square of
  // its own path: with the gap on h3 the way back along the fourth rank is
  // cut.
  open[Sq("b3")] = 0;
  open[Sq("h3")] = 1;
  EXPECT_EQ(PathLength(b.get(), "a1", "a5", open), NO_KING_PATH);
  // Closing the gap cuts the board in two.
  open[Sq("h3")] = -1;
  EXPECT_EQ(PathLength(b.get(), "a1", "a5", open), NO_KING_PATH);
}

TEST(KingPathLength, WhiteMenBlockAndBlackMenGuard) {
  std::int8_t open[64];
  std::memset(open, 1, sizeof open);
  // White pawns wall the second rank but b2; the Black rook on b8 guards b2.
  TRootBoard b("1r5k/8/8/8/8/8/P1PPPPPP/K7 w");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_EQ(PathLength(b.get(), "a1", "a4", open), NO_KING_PATH);
  TRootBoard free("7k/8/8/8/8/8/P1PPPPPP/K7 w");
  EXPECT_EQ(PathLength(free.get(), "a1", "a4", open), 3);
}

}  // namespace
