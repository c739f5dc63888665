// Squares beside locked pawn chains: a White man lost to a Black pawn or
// bishop, a Black bishop next to a square, White pawns in an area.

#include <gtest/gtest.h>

#include <string>

#include "move_test_helpers.h"
#include "predicates/pawn_chain_squares.h"
#include "random_positions.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(PawnChainSquares, BlackPawnOrBishopTakesOnTheSquare) {
  const struct {
    const char* fen;
    const char* square;
    bool lost;
    const char* what;
  } rows[] = {
      {"4k3/8/8/3p4/8/8/8/4K3 w", "e4", true, "a Black pawn above takes"},
      {"4k3/8/8/3p4/8/8/5P2/4K3 w", "e4", true, "a White pawn two ranks down does not cover"},
      {"4k3/8/8/3p4/8/5P2/8/4K3 w", "e4", false, "a White pawn covers"},
      {"4k3/8/8/3p4/8/8/8/1B2K3 w", "e4", false, "a White bishop covers"},
      {"4k3/8/8/3p4/8/8/8/1Q2K3 w", "e4", true, "a White queen does not count"},
      {"4k3/8/8/3p4/8/8/3N4/4K3 w", "e4", false, "a White knight covers"},
      {"4k3/8/8/3p4/7R/8/8/4K3 w", "e4", true, "a White rook does not count"},
      // The d8 king and the d1 rook hold the d5 pawn on its file.
      {"3k4/8/8/3p4/8/8/8/3RK3 w", "e4", false, "a pinned pawn does not take"},
      {"4k3/8/8/8/8/8/3b4/4K3 w", "e3", true, "a Black bishop diagonally below takes"},
      {"4k3/8/8/8/8/8/8/3bK3 w", "e2", true, "a bishop on the first rank"},
      {"4k3/8/8/8/8/8/8/4Kb2 w", "e2", true, "the bishop on the other side"},
      {"4k3/8/8/8/8/3b4/8/4K3 w", "e2", false, "a bishop diagonally above is no taker"},
      {"4k3/8/8/8/8/8/2Nb4/4K3 w", "e3", false, "a White knight covers against the bishop"},
      {"4k3/8/8/8/8/8/8/4K3 w", "e4", false, "nobody takes"},
      {"4k3/8/8/8/8/8/8/3bK3 w", "e1", false, "nothing lies below the first rank"},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.what;
    const int s = Sq(row.square);
    EXPECT_EQ(CanBlackPawnOrBishopTakeOnSquare(b.get(), FileOf(s), RankOf(s)), row.lost) << row.what;
  }
}

TEST(PawnChainSquares, BlackBishopOnDiagonalNeighbour) {
  TRootBoard b("4k3/8/8/8/8/3b4/8/4K1r1 w");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_TRUE(HasBlackBishopOnDiagonalNeighbour(b.get(), 4, 1));   // e2
  EXPECT_TRUE(HasBlackBishopOnDiagonalNeighbour(b.get(), 2, 3));   // c4
  EXPECT_FALSE(HasBlackBishopOnDiagonalNeighbour(b.get(), 3, 3));  // d4: orthogonal
  EXPECT_FALSE(HasBlackBishopOnDiagonalNeighbour(b.get(), 7, 1));  // h2 beside the rook
  EXPECT_FALSE(HasBlackBishopOnDiagonalNeighbour(b.get(), 0, 0));  // a1, a corner
}

// The single-pawn shortcut and the scan of the area agree with a count of
// the area's White pawns, the area's edges included.
TEST(PawnChainSquares, WhitePawnInAreaAgreesWithACount) {
  TRandomPositions random(3320);
  std::mt19937& engine = random.Engine();
  for (int i = 0; i < 400; ++i) {
    TRootBoard b;
    TRandomPositionOptions options;
    options.maxMen = i % 2 == 0 ? 3 : 16;
    const std::string fen = random.Next(*b.get(), true, options);
    const int f0 = static_cast<int>(engine() % 8), r0 = static_cast<int>(engine() % 8);
    const int f1 = f0 + static_cast<int>(engine() % (8 - f0)), r1 = r0 + static_cast<int>(engine() % (8 - r0));
    int count = 0;
    for (int f = f0; f <= f1; ++f)
      for (int r = r0; r <= r1; ++r) count += b->m_ucSquares[SquareAt(f, r)] == WHITE_PAWN ? 1 : 0;
    ASSERT_EQ(HasWhitePawnInArea(b.get(), f0, r0, f1, r1), count > 0) << fen << " " << f0 << r0 << f1 << r1;
  }
  // One pawn on the corner of the area.
  TRootBoard one("4k3/8/8/8/8/2P5/8/4K3 w");
  ASSERT_TRUE(one.IsSetUp());
  EXPECT_TRUE(HasWhitePawnInArea(one.get(), 2, 2, 4, 5));
  EXPECT_FALSE(HasWhitePawnInArea(one.get(), 3, 2, 4, 5));
}

}  // namespace
