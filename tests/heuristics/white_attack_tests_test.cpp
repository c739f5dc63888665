#include <gtest/gtest.h>

#include <algorithm>

#include "board/move_generators.h"
#include "heuristics/common/white_attack_tests.h"
#include "move_test_helpers.h"
#include "predicates/side_move_lists.h"

namespace {

using movetest::Sq;
using movetest::Texts;
using movetest::TRootBoard;

TEST(WhiteAttackTests, IsWhiteQueenLost) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      // Attacked by a pawn, the queen steps away.
      {"4k3/8/8/2p5/3Q4/8/8/4K3 w", false},
      // Cornered: every square it can reach is taken on, or lies next to
      // the Black king without White cover.
      {"Qrk5/pp6/1b6/8/8/8/8/4K3 w", true},
      // The square next to the Black king counts once White guards it.
      {"Qrk5/pp6/Nb6/8/8/8/8/4K3 w", false},
      // Not attacked at all, or no queen.
      {"4k3/8/8/8/3Q4/8/8/4K3 w", false},
      {"1rk5/pp6/1b6/8/8/8/8/4K3 w", false},
      // In check from a knight the queen sees: taking it saves the queen
      // when nothing guards it; guarded, the queen is lost unless White
      // has more men on the checker than Black guards it with.
      {"4k3/8/8/8/8/5n2/8/r2Q2K1 w", false},
      {"4k3/8/8/8/4p3/5n2/8/r2Q2K1 w", true},
      {"4k3/8/8/8/4p3/5n2/6P1/r2Q2K1 w", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(IsWhiteQueenLost(b.get()), row.expected) << row.fen;
  }
}

TEST(WhiteAttackTests, PinFilterKeepsMovesAlongThePinLine) {
  TRootBoard b("4k3/4r3/8/8/8/8/4R3/4K3 w");
  ASSERT_TRUE(b.IsSetUp());
  TMove moves[FIGURE_MOVES_CAPACITY];
  std::uint8_t count = GenerateWhiteFigureMoves(b.get(), Sq("e2"), moves);
  count = DropWhiteMovesLeavingPinLine(b.get(), moves, count);
  const auto texts = Texts(moves, count);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "e2e3"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "e2e7"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "e2d2"), texts.end());
  EXPECT_EQ(count, 5);  // e3 to e6 and the capture
}

TEST(WhiteAttackTests, RookOrQueenCheckThatCannotBeTaken) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      // A rook on the file beside an edge king, its way up free.
      {"4k3/8/8/8/8/8/8/3RK3 w", true},
      // A Black pawn closes the file.
      {"4k3/8/8/3p4/8/8/8/3RK3 w", false},
      // Next to the king with Black to move, the rook must be safe.
      {"4k3/3R4/8/8/8/8/8/4K3 b", false},
      {"4k3/3R4/8/8/8/8/3R4/4K3 b", true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CanWhiteRookOrQueenGiveUncapturableCheck(b.get()), row.expected) << row.fen;
  }
}

}  // namespace
