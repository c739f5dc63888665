/*
 * Checks on small hand-made positions which Black men can move to a given empty square, and
 * whether a given Black man can leave a line running through it. Each row sets up its own board,
 * so rows do not affect one another. The listed men are compared in order, not as a set.
 */
#include "predicates/black_men_near_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// The list comes back as file and rank bytes in turn, and n counts pairs: for n = 2 bytes 0 to 3
// are read.
std::vector<int> MenTo(TChessboard* board, const char* square) {
  std::uint8_t pairs[2 * BLACK_MEN_TO_SQUARE_PAIRS];
  const int s = Sq(square);
  const int n = ListBlackMenMovingToSquare(board, FileOf(s), RankOf(s), pairs);
  std::vector<int> squares;
  for (int i = 0; i < n; ++i) squares.push_back(SquareAt(pairs[2 * i], pairs[2 * i + 1]));
  return squares;
}

// White is to move in every row, yet Black's men are listed. Captures are left out: with a White
// pawn on e5 the knight on c6 is not reported.
TEST(BlackMenNearLine, MenMovingToASquare) {
  struct {
    const char* what;
    const char* fen;
    const char* target;
    std::vector<int> men;
  } cases[] = {
      {"the double step over a free square", "7k/4p3/8/8/8/8/8/K7 w", "e5", {Sq("e7")}},
      {"no double step over a man", "7k/4p3/4N3/8/8/8/8/K7 w", "e5", {}},
      {"knights first, then the sliders", "7k/8/2n5/8/3q4/8/8/K7 w", "e5", {Sq("c6"), Sq("d4")}},
      {"a pinned rook stays", "7k/6r1/8/8/8/8/8/B6K w", "g5", {}},
      {"an occupied square", "7k/8/2n5/4P3/8/8/8/K7 w", "e5", {}},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    EXPECT_EQ(MenTo(b.get(), c.target), c.men) << c.what;
  }
}

TEST(BlackMenNearLine, StepsOffALine) {
  struct {
    const char* what;
    const char* fen;
    const char* man;
    // Direction of the line in files and ranks: 1, 0 is the man's rank, 0, 1 its file.
    int dx, dy;
    bool steps;
  } cases[] = {
      {"a king with free squares off its rank", "4k3/8/8/8/8/8/8/K7 b", "e8", 1, 0, true},
      {"the same squares covered by a rook", "4k3/R7/8/8/8/8/8/K7 b", "e8", 1, 0, false},
      {"a pawn pushes off a rank", "7k/8/8/8/4p3/8/8/K7 b", "e4", 1, 0, true},
      {"a pawn's push runs along a file", "7k/8/8/8/4p3/8/8/K7 b", "e4", 0, 1, false},
      {"a rook off a diagonal", "7k/8/8/8/4r3/8/8/K7 b", "e4", 1, 1, true},
      {"a bishop walled in by its own pawns", "7k/8/8/3ppp2/3pbp2/3ppp2/8/K7 b", "e4", 1, 1, false},
      {"an empty square", "7k/8/8/8/8/8/8/K7 b", "e4", 1, 0, false},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    const int s = Sq(c.man);
    EXPECT_EQ(CanBlackManStepOffLine(b.get(), FileOf(s), RankOf(s), c.dx, c.dy), c.steps) << c.what;
  }
}

}  // namespace
