// The short forcing search for a White material win: what a line must win,
// how Black's recaptures and promotions count against it, forks found one
// move deep, and the board handed back as it came.

#include "heuristics/reply_checks/forced_material_win.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::TRootBoard;

bool AcceptAny(TChessboard* /*board*/) { return true; }
bool AcceptNone(TChessboard* /*board*/) { return false; }

TEST(ForcedMaterialWin, WhatALineMustWin) {
  struct TCase {
    const char* name;
    const char* fen;
    int plies;
    bool expected;
  };
  const TCase cases[] = {
      {"a loose rook taken", "k7/8/8/8/3r4/8/8/K2R4 w", 1, true},
      {"a rook taken back by a pawn wins nothing", "k7/8/4p3/3r4/8/8/8/K2R4 w", 1, false},
      {"a pawn is not worth two points", "k7/8/8/8/3p4/8/8/K2R4 w", 1, false},
      {"a queen promotion counts seven", "k7/4P3/8/8/8/8/8/K7 w", 1, true},
      {"a rook won while Black promotes to a queen at once", "k7/8/8/8/3r4/8/6p1/K2R4 w", 1, false},
      {"a knight fork wins the rook a move later", "r3k3/8/8/3N4/8/8/7P/4K3 w", 3, true},
      {"the fork needs the second White move", "r3k3/8/8/3N4/8/8/7P/4K3 w", 1, false},
      {"Black mated: every reply (none) loses", "k7/1Q6/1K6/8/8/8/8/8 b", 2, true},
      {"Black stalemated: not a win", "k7/8/1Q6/8/8/8/8/K7 b", 2, false},
  };
  for (const TCase& c : cases) {
    TRootBoard b(c.fen, c.plies + 4);
    ASSERT_TRUE(b.IsSetUp()) << c.name;
    EXPECT_EQ(CanWhiteWinMaterialByForce(b.get(), c.plies, 0, AcceptAny), c.expected) << c.name;
  }
}

TEST(ForcedMaterialWin, TheCallersTestDecides) {
  TRootBoard b("k7/8/8/8/3r4/8/8/K2R4 w", 5);
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_TRUE(CanWhiteWinMaterialByForce(b.get(), 1, 0, AcceptAny));
  EXPECT_FALSE(CanWhiteWinMaterialByForce(b.get(), 1, 0, AcceptNone));
  EXPECT_FALSE(CanWhiteWinMaterialByForce(b.get(), 1, 0, nullptr));
  // What White gained earlier in the line counts: two points up already, a
  // quiet move is enough.
  TRootBoard quiet("k7/8/8/8/8/8/8/K2R4 w", 5);
  ASSERT_TRUE(quiet.IsSetUp());
  EXPECT_FALSE(CanWhiteWinMaterialByForce(quiet.get(), 1, 1, AcceptAny));
  EXPECT_TRUE(CanWhiteWinMaterialByForce(quiet.get(), 1, 2, AcceptAny));
}

TEST(ForcedMaterialWin, BoardHandedBackUnchanged) {
  TRandomPositions positions(20261229);
  TRandomPositionOptions options;
  options.maxMen = 10;
  options.captureOnlyPawns = true;
  for (int i = 0; i < 40; ++i) {
    TRootBoard root;
    const bool whiteToMove = (i & 1) == 0;
    const std::string fen = positions.Next(*root.get(), whiteToMove, options);
    root->m_usPliesLeft = static_cast<std::uint16_t>(whiteToMove ? 7 : 6);
    unsigned char before[sizeof(TChessboard)];
    std::memcpy(before, root.get(), sizeof before);
    CanWhiteWinMaterialByForce(root.get(), whiteToMove ? 3 : 2, 0, AcceptAny);
    EXPECT_EQ(std::memcmp(before, root.get(), sizeof before), 0) << fen;
  }
}

}  // namespace
