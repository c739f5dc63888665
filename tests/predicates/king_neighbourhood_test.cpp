// The White and Black king neighbourhood tests on real positions; the free
// neighbour count against the rules of chess on random positions.

#include <gtest/gtest.h>

#include "board/short_square_list.h"
#include "brute_force_attacks.h"
#include "move_test_helpers.h"
#include "predicates/black_king_neighbourhood.h"
#include "predicates/white_king_neighbourhood.h"
#include "random_positions.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(WhiteKingNeighbourhood, BesideFileOnUpperRanks) {
  TRootBoard root("4K3/8/8/8/8/8/8/k7 w");  // White king e8
  ASSERT_TRUE(root.IsSetUp());
  EXPECT_FALSE(IsWhiteKingBesideFileOnUpperRanks(root.get(), 3, 5));
  EXPECT_TRUE(IsWhiteKingBesideFileOnUpperRanks(root.get(), 3, 6));
  EXPECT_FALSE(IsWhiteKingBesideFileOnUpperRanks(root.get(), 4, 6));
  EXPECT_FALSE(IsWhiteKingBesideFileOnUpperRanks(root.get(), 3, 4));
}

TEST(WhiteKingNeighbourhood, BlackManNearWhiteKing) {
  const struct {
    const char* fen;
    const char* man;
    bool expected;
  } rows[] = {
      // A rook on the king's file, the file empty: its walk reaches the band.
      {"k3r3/8/8/8/8/8/8/4K3 w", "e8", true},
      {"k3r3/4p3/8/8/8/8/8/4K3 w", "e8", false},
      // Three files away on the rank above, the next square free: the first
      // square in the band counts although a White man stands on it.
      {"k7/8/8/8/8/8/1r1P4/4K3 w", "b2", true},
      // A bishop on the king's file two ranks away, three ranks away.
      {"k7/8/8/8/8/4b3/8/4K3 w", "e3", true},
      {"k7/8/8/8/4b3/8/8/4K3 w", "e4", false},
      // A knight three files and three ranks away, or three and two.
      {"k7/8/8/8/7n/8/8/4K3 w", "h4", false},
      {"k7/8/8/8/8/7n/8/4K3 w", "h3", true},
      // The Black king two squares away, three squares away.
      {"8/8/8/8/8/4k3/8/4K3 w", "e3", true},
      {"8/8/8/8/4k3/8/8/4K3 w", "e4", false},
      // A pawn up to two ranks above within two files.
      {"k7/8/8/8/8/6p1/8/4K3 w", "g3", true},
      {"k7/8/8/8/6p1/8/8/4K3 w", "g4", false},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    const int s = Sq(row.man);
    EXPECT_EQ(IsBlackPieceNearWhiteKing(root.get(), FileOf(s), RankOf(s)), row.expected) << row.fen;
  }
}

TEST(WhiteKingNeighbourhood, FreeSquaresByTheRules) {
  TRandomPositions random(1401);
  for (int i = 0; i < 400; ++i) {
    TChessboard board;
    random.Next(board, i % 2 == 0);
    int expected = 0;
    const int king = board.WhiteKingSquare();
    for (int s = 0; s < 64; ++s)
      if (KingDistance(s, king) == 1 && !brute::IsWhiteMan(board.m_ucSquares[s]) &&
          !brute::IsAttackedBy(board, s, false))
        ++expected;
    EXPECT_EQ(CountWhiteKingFreeNeighbourSquares(&board), expected) << i;
    EXPECT_EQ(WhiteKingHasFreeNeighbourSquare(&board), expected > 0) << i;
    EXPECT_FALSE(HasWhiteKingSquareNotCoveredByWhite(&board));
  }
  // In a corner only the three squares on the board count.
  TRootBoard corner("k7/8/8/8/8/8/8/7K w");
  EXPECT_EQ(CountWhiteKingFreeNeighbourSquares(corner.get()), 3);
}

TEST(BlackKingNeighbourhood, AttacksNearBlackKing) {
  const struct {
    const char* fen;
    const char* man;
    bool expected;
  } rows[] = {
      // The rook looks through a far White man to one beside the Black king.
      {"7K/8/8/8/8/5k2/8/rN2B3 w", "a1", true},
      {"7K/8/8/8/8/5k2/8/rNn1B3 w", "a1", false},
      {"7K/8/8/8/8/5k2/8/rN6 w", "a1", false},
      // Kings and blocked pawns attack nothing here.
      {"8/8/8/8/8/2k5/1N6/7K w", "c3", false},
      {"8/8/8/8/8/2k5/3x4/2N4K w", "d2", false},
      // A pawn takes diagonally below it.
      {"8/8/8/8/8/2k5/3p4/2N4K w", "d2", true},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    EXPECT_EQ(AttacksWhitePieceNearBlackKing(root.get(), Sq(row.man)), row.expected) << row.fen;
  }
}

TEST(BlackKingNeighbourhood, ApproachCost) {
  TRootBoard root("8/8/8/8/8/2k5/8/7K w");  // Black king c3
  EXPECT_EQ(GetBlackKingApproachCost(root.get(), 2, 2), 255);
  EXPECT_EQ(GetBlackKingApproachCost(root.get(), 2, 0), 0);
  EXPECT_EQ(GetBlackKingApproachCost(root.get(), 4, 3), 12);
  EXPECT_EQ(GetBlackKingApproachCost(root.get(), 5, 2), 3 + 5);
  TRootBoard high("8/2k5/8/8/8/8/8/7K w");  // Black king c7
  EXPECT_EQ(GetBlackKingApproachCost(high.get(), 3, 4), 0);
}

TEST(BlackKingNeighbourhood, ListedSquaresNearKing) {
  TRootBoard root("8/8/8/8/8/8/1k6/7K w");  // Black king b2
  TShortSquareList set;
  set.Clear();
  set.Add(static_cast<std::uint8_t>(Sq("a3")));  // a2 below it lies beside the king
  set.Add(static_cast<std::uint8_t>(Sq("b3")));  // above 16: never counted
  set.Add(static_cast<std::uint8_t>(Sq("d2")));  // d1 two steps away
  set.Add(static_cast<std::uint8_t>(Sq("h2")));  // h1 too far
  EXPECT_EQ(CountListedSquaresNearBlackKing(root.get(), set), 2);
}

TEST(BlackKingNeighbourhood, LoneHeavyPieceTakeable) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      // Queen and rook: never.
      {"8/8/8/8/8/3k4/3Q4/R6K b", false},
      // A lone rook beside the king, guarded by White: only another man.
      {"8/8/8/8/8/3k4/3R4/3K4 b", false},
      {"8/8/8/8/5b2/3k4/3R4/3K4 b", true},
      // Unguarded beside the king.
      {"8/8/8/8/8/3k4/3R4/7K b", true},
      // In check from a knight, a bishop that could take the rook does not count.
      {"8/8/8/8/1N3b2/3k4/7R/7K b", false},
      {"8/8/8/8/5b2/3k4/7R/7K b", true},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    EXPECT_EQ(CanBlackTakeLoneWhiteHeavyPiece(root.get()), row.expected) << row.fen;
  }
}

}  // namespace
