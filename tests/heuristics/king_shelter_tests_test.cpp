#include <gtest/gtest.h>

#include "heuristics/common/king_shelter_tests.h"
#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(KingShelterTests, BlackPawnsGuardCentre) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      // d5, e5 and e4 guarded: enough without the flank.
      {"7k/8/3pp3/5p2/8/8/8/K7 w", true},
      // Only d5 and e5: two flank targets more are needed.
      {"7k/8/2p2p2/8/8/8/8/K7 w", false},
      {"7k/8/2p2pp1/8/8/8/8/K7 w", false},
      {"7k/8/1pp2pp1/8/8/8/8/K7 w", true},
      // A pawn pinned along the diagonal through d5 still guards d5.
      {"8/5k2/3pp3/5p2/2B5/8/8/K7 w", true},
      // Pinned along its file it guards nothing.
      {"4k3/8/3pp3/5p2/8/8/8/K3R3 w", false},
      {"7k/8/8/8/8/8/8/K7 w", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(BlackPawnsGuardCentre(b.get()), row.expected) << row.fen;
  }
}

TEST(KingShelterTests, ClearRookRouteToKingLines) {
  const struct {
    const char* fen;
    const char* square;
    bool expected;
  } rows[] = {
      // On the king's file or rank only next to the king.
      {"8/8/8/4k3/8/8/8/K7 w", "e1", false},
      {"8/8/8/4k3/8/8/8/K7 w", "e6", true},
      {"8/8/8/4k3/8/8/8/K7 w", "a8", true},
      // One way to the king's lines open is enough; both closed is not.
      {"8/8/8/4k3/P7/8/8/K7 w", "a1", true},
      {"8/8/8/4k3/P7/8/8/K2N4 w", "a1", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(HasClearRookRouteToBlackKingLines(b.get(), Sq(row.square)), row.expected) << row.fen << row.square;
  }
}

TEST(KingShelterTests, RookCutsKingLine) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      // An unguarded rook next to the king is passed over with Black to
      // move, even where its file would cut the king's line.
      {"4k3/3R4/8/8/8/8/8/4K3 w", true},
      {"4k3/3R4/8/8/8/8/8/4K3 b", false},
      // A rook on the file beside the king reaching beyond it.
      {"8/8/8/4k3/8/8/8/K2R4 w", true},
      {"8/8/8/4k3/3p4/8/8/K2R4 w", false},
      {"8/8/8/4k3/8/8/8/K1R5 w", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CanWhiteRookCutBlackKingLine(b.get()), row.expected) << row.fen;
  }
}

TEST(KingShelterTests, CornerKingGuardedByBlackRook) {
  // Off the corner never; in the corner with a rook reaching its lines and
  // the centre held by pawns.
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      {"6k1/8/3pp3/r4p2/8/8/8/K1B5 w", false},
      {"1n5k/8/3pp3/r4p2/8/8/8/K1B5 w", true},
      {"1n5k/8/8/r7/8/8/8/K1B5 w", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(IsCornerKingGuardedByBlackRook(b.get()), row.expected) << row.fen;
  }
}

TEST(KingShelterTests, KeyPieceScreensAZoneLine) {
  // The knight on f5 stands between the rook on f1 and the squares next to
  // the king on the f-file; once it steps away the rook guards them, and
  // Black cannot take on them.
  TRootBoard screen("6k1/8/8/5N2/8/8/8/K4R2 w");
  ASSERT_TRUE(screen.IsSetUp());
  EXPECT_TRUE(IsKeyPieceBlockingKingZoneLine(screen.get(), Sq("f5")));
  // Without the rook behind it nothing is screened.
  TRootBoard alone("6k1/8/8/5N2/8/8/8/K7 w");
  ASSERT_TRUE(alone.IsSetUp());
  EXPECT_FALSE(IsKeyPieceBlockingKingZoneLine(alone.get(), Sq("f5")));
  EXPECT_EQ(screen->m_ucFigureCounts[FC_WHITE_KNIGHTS], 1);
  EXPECT_EQ(screen->m_ucSquares[Sq("f5")], WHITE_KNIGHT);
}

}  // namespace
