// The forcing material-win search: its early answers, and its bounded
// lists when White can take Black's figures in more ways than they hold.

#include "heuristics/filter/material_win_search.h"

#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(MaterialWinSearch, EarlyAnswers) {
  struct TCase {
    const char* name;
    const char* fen;
    int plies;
    bool withList;
    int balance;
    int expected;
  };
  const TCase cases[] = {
      {"one ply, nothing won, no promotion", "k7/8/8/8/8/8/8/K6R w", 1, false, 0, 0},
      {"a safe promotion with a list collects nothing", "7k/1P6/8/8/8/8/8/K7 w", 3, true, 0, 0},
      {"a safe promotion without a list succeeds", "7k/1P6/8/8/8/8/8/K7 w", 3, false, 0, 1},
      {"four ahead and Black without figures", "7k/8/8/8/8/8/8/K7 w", 3, false, 4, 1},
      {"Black has no reply at all", "k7/P7/1K6/8/8/8/8/8 b", 2, false, 0, 1},
  };
  for (const TCase& c : cases) {
    TRootBoard b(c.fen, c.plies + 2);
    ASSERT_TRUE(b.IsSetUp()) << c.name;
    TMove list[MAX_MOVES];
    EXPECT_EQ(CanWhiteForceMaterialWin(b.get(), c.plies, c.withList ? list : nullptr, c.balance), c.expected) << c.name;
  }
}

TEST(MaterialWinSearch, MoreCapturesThanThePairListHoldsAreDropped) {
  // 16 queens around 8 knights: 44 ways to take a knight, 40 kept.
  TRootBoard b("7k/8/pppppppp/QQQQQQQQ/nnnnnnnn/QQQQQQQQ/8/K7 w", 5);
  ASSERT_TRUE(b.IsSetUp());
  unsigned char before[sizeof(TChessboard)];
  std::memcpy(before, b.get(), sizeof before);
  TMove list[MAX_MOVES + 1];
  list[MAX_MOVES] = MakeMove(63, 63, 0, 0x5A);  // a guard entry behind the room
  const int found = CanWhiteForceMaterialWin(b.get(), 3, list, 0);
  EXPECT_GE(found, 0);
  EXPECT_LE(found, MATERIAL_WIN_PAIR_CAPACITY);
  EXPECT_EQ(list[MAX_MOVES].m_ucExtra, 0x5A);
  EXPECT_EQ(std::memcmp(before, b.get(), sizeof before), 0);
}

TEST(MaterialWinSearch, BlackManThatTakesOrGuardsTheSeventhRankPawn) {
  TRootBoard b("8/1P5k/8/8/8/2n5/8/K1r5 w", 5);
  ASSERT_TRUE(b.IsSetUp());
  // The knight on c3 reaches neither b7 nor a square guarding b8 in one
  // move; the rook on c1 takes nothing on the seventh rank but guards b8
  // from c8 or b1.
  EXPECT_FALSE(CanBlackManTakeWhitePawnOnSeventh(b.get(), Sq("c3")));
  EXPECT_TRUE(CanBlackManGuardWhitePromotionSquare(b.get(), Sq("c1")));
  // The Black king next to the pawn takes it.
  TRootBoard k("8/1Pk5/8/8/8/8/8/K7 w", 5);
  ASSERT_TRUE(k.IsSetUp());
  EXPECT_TRUE(CanBlackManTakeWhitePawnOnSeventh(k.get(), Sq("c7")));
}

}  // namespace
