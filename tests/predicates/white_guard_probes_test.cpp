#include <gtest/gtest.h>

#include "move_test_helpers.h"
#include "predicates/white_guard_probes.h"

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

}  // namespace
