#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"
#include "predicates/rook_queen_line_counts.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

constexpr std::uint16_t NONE = PackDirection(0, 0);

TEST(RookQueenLineCounts, RookLines) {
  const struct {
    const char* fen;
    const char* square;
    std::uint16_t excluded;
    int expected;
  } rows[] = {
      // From e4 on an empty board: four directions, the way back left out.
      {"7k/8/8/8/8/8/8/K7 w", "e4", NONE, 4},
      {"7k/8/8/8/8/8/8/K7 w", "e4", PackDirection(0, -1), 3},
      // On the edge: no neighbour, or no square beyond it.
      {"7k/8/8/8/8/8/8/K7 w", "a4", NONE, 3},
      {"7k/8/8/8/8/8/8/K7 w", "h1", NONE, 2},
      // A Black man next to X, or beyond the neighbour, stops the line.
      {"7k/8/8/4p3/2p5/8/8/K7 w", "e4", NONE, 2},
      // A White rook, queen or knight next to X counts at once.
      {"7k/8/8/8/3N1R2/8/8/K7 w", "e4", NONE, 4},
      // A White bishop next to X that a White pawn covers does not count.
      {"7k/8/8/8/3B4/2P5/8/K7 w", "e4", NONE, 3},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const TChessboard before = *b.get();
    EXPECT_EQ(CountRookLinesFromSquare(b.get(), Sq(row.square), row.excluded), row.expected)
        << row.fen << " " << row.square;
    EXPECT_EQ(std::memcmp(before.m_ucSquares, b->m_ucSquares, 64), 0);
  }
}

TEST(RookQueenLineCounts, QueenLines) {
  const struct {
    const char* fen;
    const char* square;
    std::uint16_t excluded;
    int expected;
  } rows[] = {
      // An open square: every direction whose first empty square beyond the
      // neighbour White does not attack.
      {"k7/8/8/8/8/8/8/7K w", "d4", NONE, 8},
      // The excluded direction and its opposite both go.
      {"k7/8/8/8/8/8/8/7K w", "d4", PackDirection(1, 0), 6},
      // Only the line toward h4 is open (Black men next to e4 elsewhere, the
      // file excluded); the rooks on g1 and h2 cover g4 and h4 up to the
      // edge: not counted. Ending on a White queen it counts.
      {"k7/8/8/3p1p2/3p4/3p1p2/7R/K5R1 w", "e4", PackDirection(0, 1), 0},
      {"k7/8/8/3p1p2/3p3Q/3p1p2/7R/K5R1 w", "e4", PackDirection(0, 1), 1},
      // Not covered, the first square beyond the neighbour already counts.
      {"k7/8/8/3p1p2/3p4/3p1p2/8/K7 w", "e4", PackDirection(0, 1), 1},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CountQueenLinesFromSquare(b.get(), Sq(row.square), row.excluded), row.expected)
        << row.fen << " " << row.square;
  }
}

}  // namespace
