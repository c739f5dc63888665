/*
 * Checks the rook, bishop and knight reach tables twice: by square counts summed over the board,
 * then by exact sets for a few corner and edge squares, since totals alone would miss a misplaced
 * bit.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>

#include "board/figure_codes.h"
#include "board/square_set_tables.h"
#include "move_test_helpers.h"

namespace {

using movetest::Sq;

// Moves on an empty board, by the rules: 896 rook moves (14 from every
// square), 560 bishop moves and 336 knight moves in all.
TEST(SquareSetTables, ReachOnAnEmptyBoard) {
  using square_set_tables::kKnightJumps;
  using square_set_tables::kRaySets;
  int rook = 0, bishop = 0, knight = 0;
  for (int s = 0; s < 64; ++s) {
    ASSERT_EQ(std::popcount(kRaySets.lines[s]), 14) << s;
    ASSERT_EQ(kRaySets.lines[s] & kRaySets.diagonals[s], 0U) << s;
    // The shift binds tighter than the `&`, so this moves bit s of the union down to bit 0 and
    // tests it alone.
    ASSERT_EQ((kRaySets.lines[s] | kRaySets.diagonals[s] | kKnightJumps[s]) >> s & 1, 0U) << "never its own square";
    rook += std::popcount(kRaySets.lines[s]);
    bishop += std::popcount(kRaySets.diagonals[s]);
    knight += std::popcount(kKnightJumps[s]);
  }
  EXPECT_EQ(rook, 896);
  EXPECT_EQ(bishop, 560);
  EXPECT_EQ(knight, 336);

  const auto set = [](std::initializer_list<const char*> names) {
    std::uint64_t squares = 0;
    for (const char* name : names) squares |= std::uint64_t{1} << Sq(name);
    return squares;
  };
  EXPECT_EQ(kKnightJumps[Sq("a1")], set({"b3", "c2"}));
  EXPECT_EQ(kKnightJumps[Sq("h8")], set({"g6", "f7"}));
  EXPECT_EQ(kRaySets.diagonals[Sq("a1")], set({"b2", "c3", "d4", "e5", "f6", "g7", "h8"}));
  EXPECT_EQ(kRaySets.diagonals[Sq("b1")], set({"a2", "c2", "d3", "e4", "f5", "g6", "h7"}));
  // g7 touches h8 diagonally, so having it in the mask shows that the line set leaves it out,
  // without spelling out all 14 squares.
  EXPECT_EQ(kRaySets.lines[Sq("h8")] & set({"h1", "a8", "g7"}), set({"h1", "a8"}));
}

}  // namespace
