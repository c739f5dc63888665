#include <gtest/gtest.h>

#include "move_test_helpers.h"
#include "predicates/bishop_reach.h"
#include "predicates/diagonal_rays.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(BishopReachTests, DiagonalRays) {
  TRootBoard b("7k/8/8/8/3p4/8/8/B6K w");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_TRUE(IsNorthEastRayFree(b.get(), 0, 0, 2));   // b2, c3
  EXPECT_FALSE(IsNorthEastRayFree(b.get(), 0, 0, 3));  // d4 holds a pawn
  EXPECT_FALSE(IsSouthEastRayFree(b.get(), 0, 0, 1));  // off the board
  EXPECT_TRUE(IsNorthWestRayFree(b.get(), 7, 0, 7));   // g2 .. a8
  EXPECT_FALSE(IsNorthWestRayFree(b.get(), 7, 0, 8));  // then off the board
  EXPECT_TRUE(IsSouthWestRayFree(b.get(), 7, 7, 1));   // g7
}

TEST(BishopReachTests, DiagonalRaysCountTheirSquaresFromTheNextOne) {
  TRootBoard root("4k3/8/8/5p2/8/3B4/8/4K3 w");
  ASSERT_TRUE(root.IsSetUp());
  const TChessboard* b = root.get();
  // From d3 (file 3, rank 2): e4 free, f5 taken.
  EXPECT_TRUE(IsNorthEastRayFree(b, 3, 2, 1));
  EXPECT_FALSE(IsNorthEastRayFree(b, 3, 2, 2));
  // Down-left: c2, b1 free; the edge ends the third step.
  EXPECT_TRUE(IsSouthWestRayFree(b, 3, 2, 2));
  EXPECT_FALSE(IsSouthWestRayFree(b, 3, 2, 3));
  EXPECT_TRUE(IsNorthWestRayFree(b, 3, 2, 3));
  EXPECT_FALSE(IsNorthWestRayFree(b, 3, 2, 4));
  EXPECT_TRUE(IsSouthEastRayFree(b, 3, 2, 2));
  EXPECT_FALSE(IsSouthEastRayFree(b, 3, 2, 3));
}

TEST(BishopReachTests, ApproachTheBlackKing) {
  const struct {
    const char* fen;
    const char* bishop;
    bool expected;
  } rows[] = {
      // A step next to the king, whatever stands there and however pinned.
      {"8/8/8/4k3/8/3B4/8/7K w", "d3", true},
      {"8/8/8/8/8/1k6/8/B6K w", "a1", true},
      // A central square reached by a step the pin allows.
      {"7k/8/8/8/8/8/1B6/7K w", "b2", true},     // c3
      {"7k/8/8/8/8/8/8/B6K w", "a1", false},     // b2 is not central
      {"7k/8/8/8/8/2P5/1B6/7K w", "b2", false},  // c3 holds its own man; a3, c1, a1 are edge squares
      {"7k/8/8/8/8/2p5/1B6/7K w", "b2", true},   // takes on c3
      // Pinned along the second rank, the bishop may not step to d3.
      {"7k/8/8/8/8/8/r1B4K/8 w", "c2", false},
      {"7k/8/8/8/8/8/2B4K/8 w", "c2", true},
      // A Black bishop, with the Black pin rule.
      {"8/8/8/8/8/1k6/1b6/7K b", "b2", true},     // a3 lies next to its king
      {"k7/8/8/8/8/8/1b6/7K b", "b2", true},      // c3
      {"2k5/8/8/8/8/2b5/8/2R4K b", "c3", false},  // pinned on the c-file
      {"2k5/8/8/8/8/2b5/8/7K b", "c3", true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CanBishopApproachBlackKing(b.get(), Sq(row.bishop)), row.expected) << row.fen;
  }
}

TEST(BishopReachTests, ReachTheKingArea) {
  const struct {
    const char* fen;
    const char* bishop;
    const char* target;
    bool expected;
  } rows[] = {
      // Inside the box, or next to it: without looking at the board.
      {"7k/8/8/8/8/8/8/B6K w", "a1", "d4", true},
      {"7k/8/8/8/8/8/8/B6K w", "a1", "e5", true},
      // a1 toward h8: the box is e5-h8, b2, c3 and d4 must be empty.
      {"7k/8/8/8/8/8/8/B6K w", "a1", "h8", true},
      {"7k/8/8/8/3p4/8/8/B6K w", "a1", "h8", false},
      // The diagonal points away from the box corner: h1 toward a8.
      {"1k6/8/8/8/8/8/8/K6B w", "h1", "a8", true},
      {"1k6/8/8/8/8/8/1p6/K6B w", "h1", "a8", true},
      {"1k6/8/8/8/8/5p2/8/K6B w", "h1", "a8", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CanBishopReachKingArea(b.get(), Sq(row.bishop), Sq(row.target)), row.expected)
        << row.fen << " " << row.target;
  }
}

}  // namespace
