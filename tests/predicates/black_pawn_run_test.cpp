#include <gtest/gtest.h>

#include "move_test_helpers.h"
#include "predicates/black_pawn_run.h"
#include "predicates/pawn_race_analyses.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(BlackPawnRun, RunResults) {
  const struct {
    const char* fen;
    const char* pawn;
    std::uint8_t result;
  } rows[] = {
      // Nothing near the c2 pawn, by either side to move.
      {"4k3/8/8/8/8/8/2p5/7K w", "c2", PAWN_RUN_RUNS},
      {"4k3/8/8/8/8/8/2p5/7K b", "c2", PAWN_RUN_RUNS},
      // The White king next to an unprotected pawn takes it.
      {"4k3/8/8/8/8/8/2pK4/8 w", "c2", PAWN_RUN_TAKEN},
      // The bishop is the only guard of c3 and is pinned on the second rank:
      // the pawn runs; unpinned, White's one figure takes it.
      {"4k3/8/8/8/8/2p5/KB5r/8 w", "c3", PAWN_RUN_RUNS},
      {"4k3/8/8/8/8/2p5/KB6/8 w", "c3", PAWN_RUN_TAKEN},
      // A Black pawn in front stops it.
      {"4k3/8/8/8/8/2p5/2p5/7K w", "c3", PAWN_RUN_STOPPED},
      // The White king guards the way down.
      {"4k3/8/8/8/2p5/8/3K4/8 w", "c4", PAWN_RUN_STOPPED},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const int s = Sq(row.pawn);
    EXPECT_EQ(EvaluateBlackPawnRun(b.get(), FileOf(s), RankOf(s), nullptr), row.result) << row.fen;
  }
}

TEST(BlackPawnRun, DefenderOfASquare) {
  // A pawn guard is found before the queen on the same square's diagonal.
  TRootBoard pawnFirst("4k3/8/8/3p4/2P5/8/6Q1/K7 w");
  ASSERT_TRUE(pawnFirst.IsSetUp());
  std::uint8_t defender = 0;
  ASSERT_TRUE(FindWhiteNonKingDefenderOfSquare(pawnFirst.get(), 3, 4, &defender));
  EXPECT_EQ(defender, Sq("c4"));
  // A knight pinned on the long diagonal is reported with the pin mark.
  TRootBoard pinned("4k3/8/8/4b3/8/8/1N6/K7 w");
  ASSERT_TRUE(pinned.IsSetUp());
  ASSERT_TRUE(FindWhiteNonKingDefenderOfSquare(pinned.get(), 3, 2, &defender));
  EXPECT_EQ(defender, Sq("b2") + DEFENDER_PINNED);
  // Only the king near: no defender.
  TRootBoard none("4k3/8/8/8/8/8/2p5/3K4 w");
  ASSERT_TRUE(none.IsSetUp());
  EXPECT_FALSE(FindWhiteNonKingDefenderOfSquare(none.get(), 2, 1, &defender));
}

TEST(BlackPawnRun, RunnersAndFlaggedPawnsListed) {
  const struct {
    const char* fen;
    int runners;
    int flagged;
  } rows[] = {
      // The a3 pawn is outside the square of the White king.
      {"4k3/8/8/8/8/p7/8/4K3 w", 1, 0},
      // The lone knight on c2 blocks the c4 pawn's file, but Black may still
      // get round it: flagged, not a runner.
      {"4k3/8/8/8/2p5/8/2N5/7K w", 0, 1},
      // The king in front of the pawn: stopped, nothing listed.
      {"4k3/8/8/8/8/2p5/8/2K5 w", 0, 0},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    TShortSquareList runners{}, flagged{};
    ListRunningBlackPawns(b.get(), &runners, &flagged);
    EXPECT_EQ(runners.m_ucCount, row.runners) << row.fen;
    EXPECT_EQ(flagged.m_ucCount, row.flagged) << row.fen;
  }
}

}  // namespace
