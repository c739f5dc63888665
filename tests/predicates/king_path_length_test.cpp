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
  // Squares the Black king guards are closed: g7 cannot be reached.
  EXPECT_EQ(PathLength(b.get(), "a1", "g7", open), NO_KING_PATH);
  // A wall of closed squares on the third rank with a gap on h3.
  for (int f = 0; f < 7; ++f) open[SquareAt(f, 2)] = 0;
  const std::uint8_t length = PathLength(b.get(), "a1", "a5", open);
  EXPECT_NE(length, NO_KING_PATH);
  EXPECT_GE(length, 7);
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
