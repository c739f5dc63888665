#include <gtest/gtest.h>

#include "move_test_helpers.h"
#include "predicates/en_prise.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

TEST(EnPriseTests, MovedBlackMan) {
  const struct {
    const char* fen;  // Black to move
    const char* move;
    bool expected;
  } rows[] = {
      // A knight that took a knight is never en prise; one that took a pawn
      // and stands attacked by a pawn is.
      {"4k3/8/2n5/8/3N4/4P3/8/4K3 b", "c6d4", false},
      {"4k3/8/2n5/8/3P4/4P3/8/4K3 b", "c6d4", true},
      // Attacked once with its king next to it: en prise only to a cheaper man.
      {"4k3/r7/8/8/8/8/8/3RK3 b", "a7d7", false},
      {"4k3/r7/8/1B6/8/8/8/6K1 b", "a7d7", true},
      // Two attackers of equal or higher value: no defender loses it, a
      // defender cheaper than the dearest attacker keeps it, a dearer one does not.
      {"4k3/8/6n1/R7/8/5N2/8/6K1 b", "g6e5", true},
      {"4k3/8/3p2n1/R7/8/5N2/8/6K1 b", "g6e5", false},
      {"4k3/8/3q2n1/R7/8/5N2/8/6K1 b", "g6e5", true},
      // As many defenders as attackers.
      {"4k3/8/3p2n1/8/8/5N2/8/6K1 b", "g6e5", false},
      // Nothing attacks it; the king never counts.
      {"4k3/8/6n1/8/8/8/8/6K1 b", "g6e5", false},
      {"8/4k3/8/8/8/8/3Q4/6K1 b", "e7e6", false},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    const TChessboard* b = PlayLineByHand(root.get(), {row.move});
    EXPECT_EQ(IsMovedFigureEnPrise(b), row.expected) << row.fen << " " << row.move;
  }
}

TEST(EnPriseTests, BlackWinsTheLastMovedWhiteMan) {
  const struct {
    const char* fen;  // White to move
    const char* move;
    bool won;
    const char* what;
  } rows[] = {
      {"4k3/8/2p5/3p4/8/8/8/3QK3 w", "d1d5", false, "a capture, even en prise"},
      {"4k3/8/2p5/8/8/8/8/3QK3 w", "d1d5", true, "attacked and unguarded"},
      {"4k3/8/2p5/8/8/8/3R4/3QK3 w", "e1e2", false, "the Black king far off and nothing attacks"},
      {"4k3/8/2p5/8/8/4N3/3R4/4K3 w", "e3d5", false, "guarded, one attacker"},
      {"4k3/8/2p5/8/8/1b2N3/3R4/4K3 w", "e3d5", true, "two attackers, the guard dearer than the pawn"},
      {"3rk3/8/8/8/4P3/1b2N3/8/4K3 w", "e3d5", false, "two attackers, the guard cheaper than both"},
      {"4k3/8/2p5/4K3/8/8/8/3Q4 w", "d1d5", false, "the White king beside holds one attacker"},
      {"4k3/8/2p2n2/4K3/8/8/8/3Q4 w", "d1d5", true, "two attackers beat the king beside"},
      {"4k3/8/8/8/3p4/8/4P3/4K3 w", "e2e4", true, "en passant onto an unguarded square"},
      {"4k3/8/8/8/3p4/8/4P1N1/4K3 w", "e2e4", false, "en passant onto a guarded square"},
      {"4k3/8/8/8/3p1p2/8/4P1N1/4K3 w", "e2e4", true, "guarded, but Black pawns on both sides"},
      {"4k3/8/8/8/3p4/8/4PP2/4K3 w", "e2e4", false, "a White pawn covers the square passed"},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.what;
    EXPECT_FALSE(CanBlackWinLastMovedWhiteMan(root.get())) << "no parent: " << row.what;
    const TChessboard* b = PlayLineByHand(root.get(), {row.move});
    EXPECT_EQ(CanBlackWinLastMovedWhiteMan(b), row.won) << row.what;
  }
}

TEST(EnPriseTests, CheapestWhiteAttacker) {
  const struct {
    const char* fen;
    const char* square;
    TFigureCode expected;
  } rows[] = {
      {"4k3/8/8/3p4/8/2N5/8/3QK3 w", "d5", WHITE_KNIGHT},
      // The pinned knight is passed over.
      {"4k3/8/8/b2p4/8/2N5/8/3QK3 w", "d5", WHITE_QUEEN},
      {"4k3/8/8/3p4/8/8/8/4K3 w", "d5", EMPTY},
      // The king does not count.
      {"4k3/8/8/3p4/4K3/8/8/8 w", "d5", EMPTY},
      // The first of equal values in list order: pawns before figures.
      {"4k3/8/8/3p4/2P5/8/3R4/4K3 w", "d5", WHITE_PAWN},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const int s = Sq(row.square);
    EXPECT_EQ(CheapestWhiteAttackerCode(b.get(), FileOf(s), RankOf(s)), row.expected) << row.fen;
  }
}

}  // namespace
