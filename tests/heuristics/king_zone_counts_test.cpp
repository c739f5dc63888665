#include <gtest/gtest.h>

#include <cstring>

#include "heuristics/common/king_zone_counts.h"
#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(KingZoneCountsTests, BoxCounts) {
  const struct {
    const char* fen;
    int pawnsTwo, pawnsThree, whiteOne, whiteTwo, blackTwo;
  } rows[] = {
      // A lone Black king: nothing around it.
      {"8/8/8/4k3/8/8/8/4K3 w", 0, 0, 0, 0, 0},
      // The pawn boxes reach one rank above the king and two (three) below.
      {"8/8/3P4/4k3/8/2P5/1P6/4K3 w", 2, 3, 0, 0, 0},
      {"8/3P4/8/4k3/8/8/8/4K3 w", 0, 0, 0, 0, 0},
      // The White king counts among White's figures, pawns do not.
      {"8/8/8/3Pk3/8/2K5/8/8 w", 1, 1, 0, 1, 0},
      // A capture-only Black pawn counts as a Black figure, a plain one not.
      {"8/8/3x4/4k3/5p2/8/8/4K3 w", 0, 0, 0, 0, 1},
      {"8/8/3n4/4k3/2b5/8/8/4K3 w", 0, 0, 0, 0, 2},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CountWhitePawnsWithinTwoOfBlackKing(b.get()), row.pawnsTwo) << row.fen;
    EXPECT_EQ(CountWhitePawnsWithinThreeOfBlackKing(b.get()), row.pawnsThree) << row.fen;
    EXPECT_EQ(CountWhiteFiguresWithinOneOfBlackKing(b.get()), row.whiteOne) << row.fen;
    EXPECT_EQ(CountWhiteFiguresWithinTwoOfBlackKing(b.get()), row.whiteTwo) << row.fen;
    EXPECT_EQ(CountBlackFiguresWithinTwoOfBlackKing(b.get()), row.blackTwo) << row.fen;
  }
}

TEST(KingZoneCountsTests, ZoneCoverAndDefence) {
  const struct {
    const char* fen;
    int covering, attacking, whiteMen, blackDefenders, blackFigures;
  } rows[] = {
      // The White king two squares away counts for the cover by distance
      // alone; a rook on the king's file covers, a pawn only among the men.
      {"8/8/8/4k3/8/4K3/8/R7 w", 1, 0, 1, 0, 0},
      {"8/8/8/4k3/8/8/8/3RK3 w", 1, 1, 1, 0, 0},
      {"8/8/8/4k3/2P5/8/8/3RK3 w", 1, 1, 2, 0, 0},
      // Black's defenders: a pawn and a knight; the pawn is left out of the
      // figures.
      {"8/5n2/4p3/4k3/8/8/8/4K3 w", 0, 0, 0, 2, 1},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CountWhiteFiguresCoveringBlackKingZone(b.get()), row.covering) << row.fen;
    EXPECT_EQ(CountWhiteFiguresAttackingBlackKingZone(b.get()), row.attacking) << row.fen;
    TShortSquareList men;
    EXPECT_EQ(CollectWhiteMenCoveringBlackKingZone(b.get(), &men), row.whiteMen) << row.fen;
    EXPECT_EQ(men.m_ucCount, row.whiteMen) << row.fen;
    TShortSquareList defenders;
    defenders.Clear();
    EXPECT_EQ(CollectBlackDefendersOfBlackKingZone(b.get(), &defenders), row.blackDefenders) << row.fen;
    defenders.Clear();
    EXPECT_EQ(CollectBlackFiguresDefendingBlackKingZone(b.get(), &defenders), row.blackFigures) << row.fen;
  }
}

TEST(KingZoneCountsTests, FlightSquares) {
  // An unprotected White man next to the king is a flight square; a
  // protected one is not.
  TRootBoard takeable("8/8/8/4k3/4N3/8/8/K7 w");
  ASSERT_TRUE(takeable.IsSetUp());
  TRootBoard guarded("8/8/8/4k3/4N3/8/4R3/K7 w");
  ASSERT_TRUE(guarded.IsSetUp());
  EXPECT_EQ(CountKingFlightSquaresAt(takeable.get(), 4, 4), CountKingFlightSquaresAt(guarded.get(), 4, 4) + 1);
  // Taking the knight off frees d6 and f6 but opens the rook's file
  // through the lifted king to e6.
  EXPECT_EQ(CountKingFlightSquaresWithout(guarded.get(), 4, 4, Sq("e4")),
            CountKingFlightSquaresAt(guarded.get(), 4, 4) + 1);
  EXPECT_EQ(guarded->m_ucFigureCounts[FC_WHITE_KNIGHTS], 1);

  // A cornered king: three neighbours and five squares on its outer ring.
  TRootBoard corner("k7/8/8/8/8/8/8/7K w");
  ASSERT_TRUE(corner.IsSetUp());
  EXPECT_EQ(CountKingFlightSquaresAt(corner.get(), 0, 7), 3);
  EXPECT_EQ(CountBlackKingOuterFlightSquares(corner.get()), 5);
  EXPECT_EQ(CountBlackKingFlightsKingLifted(corner.get()), 3);
  EXPECT_EQ(CountBlackKingInnerFlightsKingLifted(corner.get()), 1);  // b7 only
  // On the edge the flights along it are not inner ones; a guarded one
  // counts in neither.
  TRootBoard edge("4k3/8/8/8/8/8/8/3RK3 w");
  ASSERT_TRUE(edge.IsSetUp());
  EXPECT_EQ(CountBlackKingFlightsKingLifted(edge.get()), 3);
  EXPECT_EQ(CountBlackKingInnerFlightsKingLifted(edge.get()), 2);  // e7 and f7
}

TEST(KingZoneCountsTests, FlightsWithoutAListedRookKeepTheListOrder) {
  TRootBoard b("8/8/8/4k3/8/8/8/R3K2R w");
  ASSERT_TRUE(b.IsSetUp());
  ASSERT_TRUE(b->m_bWhiteListsValid);
  unsigned char before[sizeof(TChessboard)];
  std::memcpy(before, b.get(), sizeof before);
  CountKingFlightSquaresWithout(b.get(), 4, 4, b->m_ucWhiteRooks[0]);
  EXPECT_EQ(std::memcmp(before, b.get(), sizeof before), 0);
}

TEST(KingZoneCountsTests, TrappedWhiteFigures) {
  const struct {
    const char* fen;
    int expected;
  } rows[] = {
      // A knight whose every target holds a White pawn blocked in front
      // with nothing to take.
      {"4k3/8/8/8/1p6/1Pp5/2P5/N3K3 w", 1},
      // One of those pawns can step: the knight is free.
      {"4k3/8/8/8/8/1Pp5/2P5/N3K3 w", 0},
      // One of them can take: free as well.
      {"4k3/8/8/8/pp6/1Pp5/2P5/N3K3 w", 0},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CountTrappedWhiteFigures(b.get()), row.expected) << row.fen;
  }
}

TEST(KingZoneCountsTests, WhiteKingFlightAndSecondRankPawns) {
  const struct {
    const char* fen;
    bool whiteKingFlight;
    int secondRankPawns;
  } rows[] = {
      {"4k3/8/8/8/8/8/pp6/K7 w", true, 2},
      // Boxed in by its own men.
      {"4k3/8/8/8/8/8/PP5r/KB6 w", false, 0},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(WhiteKingHasFlightSquareScan(b.get()), row.whiteKingFlight) << row.fen;
    EXPECT_EQ(CountBlackPawnsOnSecondRank(b.get()), row.secondRankPawns) << row.fen;
  }
}

TEST(KingZoneCountsTests, WhitePawnsAroundBlackKing) {
  const struct {
    const char* fen;
    int around, withinTwo;
  } rows[] = {
      // On rank index 4 the band reaches one rank below the king only.
      {"8/8/3P4/4k3/8/2P5/1P6/4K3 w", 1, 2},
      // Elsewhere two ranks below and one above, files within two.
      {"8/3P4/4k3/8/2P5/2P5/8/4K3 w", 2, 2},
      {"8/8/8/8/8/8/6P1/4K2k w", 1, 1},
      {"8/8/3P4/8/1P2k3/8/8/4K3 w", 0, 0},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CountWhitePawnsAroundBlackKing(b.get()), row.around) << row.fen;
    EXPECT_EQ(CountWhitePawnsWithinTwoOfBlackKing(b.get()), row.withinTwo) << row.fen;
  }
}

}  // namespace
