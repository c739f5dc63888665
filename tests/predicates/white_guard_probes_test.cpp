#include <gtest/gtest.h>

#include <string>

#include "brute_force_attacks.h"
#include "move_test_helpers.h"
#include "predicates/white_guard_probes.h"
#include "random_positions.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(WhiteGuardProbes, PawnCaptureSource) {
  TRootBoard b("4k3/8/8/8/8/8/2P1P3/4K3 w");
  ASSERT_TRUE(b.IsSetUp());
  TShortSquareList skip{};
  EXPECT_EQ(FindWhitePawnCaptureSource(b.get(), 3, 2, &skip), Sq("c2"));
  skip.Add(Sq("c2"));
  EXPECT_EQ(FindWhitePawnCaptureSource(b.get(), 3, 2, &skip), Sq("e2"));
  skip.Add(Sq("e2"));
  EXPECT_EQ(FindWhitePawnCaptureSource(b.get(), 3, 2, &skip), NO_SQUARE);
  // Pins are not asked: the pawn pinned on its file is still named.
  TRootBoard pinned("4r2k/8/8/8/8/8/4P3/4K3 w");
  EXPECT_EQ(FindWhitePawnCaptureSource(pinned.get(), 3, 2, nullptr), Sq("e2"));
  EXPECT_EQ(FindWhitePawnCaptureSource(pinned.get(), 3, 0, nullptr), NO_SQUARE);
}

TEST(WhiteGuardProbes, BlockedFigureAttacksTheSquare) {
  // The a1 rook is walled in by the a2 pawn and the b1 knight, and guards
  // both; the knight itself is free.
  TRootBoard b("4k3/8/8/8/8/8/P7/RN2K3 w");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_TRUE(IsSquareAttackedByBlockedWhiteFigure(b.get(), 1, 0));   // b1
  EXPECT_FALSE(IsSquareAttackedByBlockedWhiteFigure(b.get(), 2, 2));  // c3, by the knight
  // The rook on b2, walled in by its own men, guards b3; pinned to its king
  // by the bishop on a1 it is not counted.
  TRootBoard free("7k/8/8/8/8/1PK5/PRP5/1N6 w");
  ASSERT_TRUE(free.IsSetUp());
  EXPECT_TRUE(IsSquareAttackedByBlockedWhiteFigure(free.get(), 1, 2));
  TRootBoard pinned("7k/8/8/8/8/1PK5/PRP5/bN6 w");
  ASSERT_TRUE(pinned.IsSetUp());
  EXPECT_FALSE(IsSquareAttackedByBlockedWhiteFigure(pinned.get(), 1, 2));
}

TEST(WhiteGuardProbes, SingleWhitePawnCapturer) {
  const struct {
    const char* fen;
    const char* square;
    int expected;  // a square, BOTH_WHITE_PAWNS, or 255 for none
  } rows[] = {
      {"4k3/8/8/8/8/8/2P1P3/4K3 w", "d3", BOTH_WHITE_PAWNS},
      // The e2 pawn pinned by the g4 bishop: only its capture along the pin
      // line stays.
      {"4k3/8/8/8/6b1/8/2P1P3/3K4 w", "d3", Sq("c2")},
      {"4k3/8/8/8/6b1/8/2P1P3/3K4 w", "f3", Sq("e2")},
      {"4k3/8/8/8/8/8/2P1P3/4K3 w", "b3", Sq("c2")},
      {"4k3/8/8/8/8/8/2P1P3/4K3 w", "e3", NO_SQUARE},
      // Below rank index 2 and without White pawns: none.
      {"4k3/8/8/8/8/8/2P1P3/4K3 w", "d2", NO_SQUARE},
      {"4k3/8/8/8/8/8/8/4K3 w", "d3", NO_SQUARE},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const int s = Sq(row.square);
    EXPECT_EQ(FindSingleWhitePawnCapturer(b.get(), FileOf(s), RankOf(s)), row.expected) << row.fen << " " << row.square;
  }
}

// The pawns diagonally below each square (but the White king's) whose
// capture onto it opens no line to the White king, by the rules alone.
TEST(WhiteGuardProbes, SingleWhitePawnCapturerAgreesWithTheRules) {
  TRandomPositions random(6104);
  for (int i = 0; i < 300; ++i) {
    TRootBoard b;
    const std::string fen = random.Next(*b.get(), true);
    for (int s = 16; s < 64; ++s) {
      if (b->m_ucSquares[s] == WHITE_KING) continue;
      int count = 0, found = NO_SQUARE;
      for (const int df : {-1, 1}) {
        const int f = FileOf(s) + df, r = RankOf(s) - 1;
        if (!OnBoard(f, r) || b->m_ucSquares[SquareAt(f, r)] != WHITE_PAWN) continue;
        if (brute::IsPinnedForMove(*b.get(), SquareAt(f, r), s)) continue;
        ++count;
        found = SquareAt(f, r);
      }
      const int expected = count == 2 ? BOTH_WHITE_PAWNS : found;
      ASSERT_EQ(FindSingleWhitePawnCapturer(b.get(), FileOf(s), RankOf(s)), expected)
          << fen << " " << movetest::SquareName(s);
    }
  }
}

TEST(WhiteGuardProbes, SquareCoveredByWhiteBishop) {
  const struct {
    const char* fen;
    const char* square;
    bool covered;
    const char* what;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/2B1K3 w", "e3", true, "the first man on the diagonal"},
      {"4k3/8/8/8/8/8/3P4/2B1K3 w", "e3", false, "behind a man of its own"},
      {"4k3/8/8/8/8/8/8/2Q1K3 w", "e3", false, "a queen does not count"},
      {"4k3/8/8/8/8/8/8/2B1K3 w", "e2", false, "not on its diagonal"},
      // Pinned on the e-file by the e8 rook: no diagonal move is allowed.
      {"4r2k/8/8/8/8/8/4B3/4K3 w", "d3", false, "pinned off its line"},
      // Pinned on the a5-e1 diagonal by the a5 bishop: along it only.
      {"7k/8/8/b7/8/8/3B4/4K3 w", "c3", true, "pinned, moving on the pin line"},
      {"7k/8/8/b7/8/8/3B4/4K3 w", "e3", false, "pinned, leaving the pin line"},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.what;
    const int s = Sq(row.square);
    EXPECT_EQ(IsSquareCoveredByWhiteBishop(b.get(), FileOf(s), RankOf(s)), row.covered) << row.what;
  }
}

}  // namespace
