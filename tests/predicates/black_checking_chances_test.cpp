/*
 * Checks two predicates on hand-made positions: whether a Black piece could check with its next
 * move, and whether a Black pawn on a given square would find a White man to take.
 */
#include <gtest/gtest.h>

#include "move_test_helpers.h"
#include "predicates/black_checking_chances.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(BlackPieceTargetsWhiteKing, FiguresThatCanCheckNext) {
  // White is to move in each row, so the answer is about checks Black would have if it were its
  // turn.
  const struct {
    const char* fen;
    bool expected;
    const char* why;
  } rows[] = {
      {"4k3/pppppppp/8/8/8/8/8/4K3 w", false, "pawns and the king never count"},
      {"4k3/8/8/8/8/8/8/n3K3 w", true, "the a1 knight reaches c2, a knight's move from e1"},
      {"4k3/8/8/8/8/8/8/1n2K3 w", false, "the b1 knight reaches a3, c3 and d2: none checks"},
      {"4k3/8/8/8/8/8/8/r1N1K3 w", true, "the rook takes the one White man between it and the king"},
      {"4k3/8/8/8/8/8/8/rNN1K3 w", false, "two men between"},
      {"4k3/8/8/8/4r3/8/4p3/4K3 w", false, "a Black man between"},
      {"4k3/8/8/8/8/8/8/1b2K3 w", false, "a bishop on the other colour"},
      {"4k3/8/8/b7/8/2N5/8/4K3 w", true, "the bishop takes the one White man on the diagonal"},
      {"4k3/8/8/4n3/8/4R3/8/4K3 w", false, "the knight is pinned on the e-file"},
      {"4k3/8/8/4n3/8/8/8/4K3 w", true, "unpinned, Nd3 and Nf3 check"},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen, 6);
    // A rejected FEN ends the whole test here, while a wrong answer below still lets later rows
    // run.
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(BlackPieceTargetsWhiteKing(b.get()), row.expected) << row.fen << ": " << row.why;
  }
}

TEST(CanBlackPawnTakeDiagonallyBelow, WhiteMenButNotTheKing) {
  // No pawn stands on the squares asked about; only the men diagonally below them count.
  TRootBoard b("4k3/8/8/8/2N1K3/8/8/8 w", 6);
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_TRUE(CanBlackPawnTakeDiagonallyBelow(b.get(), Sq("d5")));   // the knight on c4
  EXPECT_FALSE(CanBlackPawnTakeDiagonallyBelow(b.get(), Sq("f5")));  // only the king on e4
  // d1 is index 3, so its lower diagonals would be -6 and -4, outside the board array.
  EXPECT_FALSE(CanBlackPawnTakeDiagonallyBelow(b.get(), Sq("d1")));  // the first rank
}

}  // namespace
