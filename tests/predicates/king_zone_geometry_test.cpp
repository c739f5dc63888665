#include <gtest/gtest.h>

#include "move_test_helpers.h"
#include "predicates/king_zone_geometry.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(KingZoneTests, PawnNextToTheKingAndAdvancedBlackPawns) {
  TRootBoard b("8/8/8/3k4/4P3/8/8/7K w");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_TRUE(IsWhitePawnNextToBlackKing(b.get()));
  TRootBoard far("8/8/8/3k4/8/4P3/8/7K w");
  EXPECT_FALSE(IsWhitePawnNextToBlackKing(far.get()));
  // A king on the edge: only its neighbours on the board are looked at.
  TRootBoard edge("7k/6P1/8/8/8/8/8/K7 w");
  EXPECT_TRUE(IsWhitePawnNextToBlackKing(edge.get()));

  // Black pawns on a2 and a3: one on the second rank, two with the third.
  TRootBoard pawns("4k3/8/8/8/8/p7/p7/4K3 b");
  ASSERT_TRUE(pawns.IsSetUp());
  EXPECT_EQ(CountAdvancedBlackPawns(pawns.get(), false), 1);
  EXPECT_EQ(CountAdvancedBlackPawns(pawns.get(), true), 2);
}

TEST(KingZoneTests, FigureReachesTheKingZone) {
  const struct {
    const char* fen;
    const char* square;
    bool expected;
  } rows[] = {
      // Knights: three files and three ranks away is too far; three and two
      // reach.
      {"8/8/8/8/4k3/8/8/1N5K w", "b1", false},
      {"8/8/8/8/4k3/8/1N6/7K w", "b2", true},
      // Bishops: two squares away at once; farther along an open diagonal.
      {"8/8/8/8/4k3/8/2B5/7K w", "c2", true},
      {"8/8/8/8/4k3/8/8/B6K w", "a1", true},
      {"8/8/8/8/4k3/8/1p6/B6K w", "a1", false},
      {"8/8/8/8/4k3/8/8/7K w", "a1", false},
      // Rooks: on a file next to the king, up to the king's zone.
      {"3R4/8/8/8/4k3/8/8/7K w", "d8", true},
      {"3R4/3p4/8/8/4k3/8/8/7K w", "d8", false},
      {"2R5/8/8/8/4k3/8/8/7K w", "c8", false},
      {"8/8/8/R7/4k3/8/8/7K w", "a5", true},
      // Queens: a file next to the king that is empty up to the zone, or a
      // diagonal.
      {"5Q2/8/8/8/4k3/8/8/7K w", "f8", true},
      {"5Q2/8/5p2/8/4k3/8/8/7K w", "f8", false},
      {"8/8/8/8/4k3/8/8/Q6K w", "a1", true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(DoesFigureReachBlackKingZone(b.get(), Sq(row.square)), row.expected) << row.fen << " " << row.square;
  }
}

TEST(KingZoneTests, KnightsWithAnApproachSquare) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      {"8/8/8/8/4k3/8/8/4K3 w", true},         // no knight
      {"8/8/8/8/4k3/8/8/N3K3 w", false},       // a1: four files away
      {"8/8/8/8/4k3/8/8/3NK3 w", true},        // d1, three ranks below: e3
      {"8/8/8/8/4k3/8/5P2/3NK3 w", false},     // e3 is covered by the f2 pawn too
      {"8/8/8/8/1N2k3/8/8/4K3 w", true},       // b4 on the king's rank: d3
      {"8/8/8/8/1N2k3/8/2P5/4K3 w", true},     // d3 covered by the pawn, d5 is good
      {"8/8/8/8/1N2k3/8/2P5/1N2K3 w", false},  // the b1 knight is three files and ranks away
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(AreWhiteKnightsNearBlackKing(b.get()), row.expected) << row.fen;
  }
}

}  // namespace
