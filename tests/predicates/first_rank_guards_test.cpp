// White moves that put a guard on a first-rank square (the promotion square
// of a Black pawn) and the promotions whose new piece attacks a square.

#include "predicates/first_rank_guards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;
using Strings = std::vector<std::string>;

TEST(MakeCheckingPromotion, PieceByTheLineToTheTarget) {
  const struct {
    const char* fen;
    const char* target;
    // Compared unsorted, so the order of the moves matters: the queen comes before the rook or
    // bishop.
    Strings expected;
    const char* why;
  } rows[] = {
      {"k7/2P5/8/8/8/8/8/K7 w", "d6", {"c7c8n"}, "a knight's jump: the knight alone"},
      {"k7/2P5/8/8/8/8/8/K7 w", "c1", {"c7c8q", "c7c8r"}, "down the file through the pawn's square"},
      {"k7/2P5/8/8/2p5/8/8/K7 w", "c1", {}, "the file is closed"},
      {"k7/2P5/8/8/8/7p/8/K7 w", "h3", {"c7c8q", "c7c8b"}, "along the diagonal onto a Black man"},
      {"k7/2P5/8/8/8/8/8/K7 w", "e1", {}, "no line and no jump"},
  };
  for (const auto& row : rows) {
    TRootBoard board(row.fen, 5);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    const int t = Sq(row.target);
    // Two entries are enough: a line to the target gives the queen plus a rook or a bishop, a
    // knight's jump gives the knight alone, and no square is reached both ways.
    TMove out[2];
    // Zero-based file and rank: 2, 6 is c7 and 2, 7 is c8. Each row therefore needs its White pawn
    // on c7 and an empty c8.
    const int n = MakeCheckingPromotion(board.get(), 2, 6, 2, 7, FileOf(t), RankOf(t), out);
    EXPECT_EQ(movetest::Texts(out, n), row.expected) << row.fen << ": " << row.why;
    EXPECT_EQ(board->m_ucSquares[Sq("c7")], WHITE_PAWN) << "the pawn is back";
  }
}

// Moves qualify in two ways: the moved man attacks d1 himself, or he uncovers a rook behind him.
// With a rook on d5 and a knight on d2, all six knight moves count because each opens the file.
TEST(ListWhiteMovesGuardingFirstRankSquare, MovesByKindAndUnmaskingMoves) {
  // The square to guard is d1 in every row.
  const struct {
    const char* fen;
    Strings expected;  // in any order
    const char* why;
  } rows[] = {
      {"k7/8/8/8/8/8/8/K7 w", {}, "the king never counts"},
      {"k7/8/8/3R4/8/8/8/K7 w", {}, "a rook on the open file already guards"},
      {"k7/8/8/3R4/8/8/3p4/K7 w", {"d5d2"}, "the rook takes the one Black man between"},
      {"k7/8/8/3R4/8/8/3N4/K7 w",
       {"d2b1", "d2b3", "d2c4", "d2e4", "d2f3", "d2f1"},
       "a White man between: its moves open the file"},
      {"k7/8/8/8/6N1/8/8/K7 w", {"g4f2", "g4e3"}, "knight jumps to the squares that attack d1"},
      {"k7/8/8/3R4/8/8/3B4/K7 w",
       {"d2c1", "d2c3", "d2b4", "d2a5", "d2e1", "d2e3", "d2f4", "d2g5", "d2h6"},
       "every diagonal move of a bishop in front of the rook"},
      {"k7/8/8/8/8/8/8/K5NR w", {"g1e2", "g1f3", "g1h3"}, "knight on the first rank in front of the rook"},
      {"k7/3P4/8/8/8/8/8/K7 w", {"d7d8q", "d7d8r"}, "promotions on the d-file"},
      {"k7/8/8/8/8/8/4P3/K2R4 w", {}, "no slider behind the pawn; the rook on the square itself is passed over"},
  };
  for (const auto& row : rows) {
    TRootBoard board(row.fen, 5);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    // The call receives no buffer size, so the array has to be sized by this constant.
    TMove out[FIRST_RANK_GUARD_CAPACITY];
    const int n = ListWhiteMovesGuardingFirstRankSquare(board.get(), Sq("d1"), out);
    // Sorting both sides leaves the order free but keeps duplicates, so a move listed twice would
    // still fail.
    EXPECT_EQ(movetest::Sorted(movetest::Texts(out, n)), movetest::Sorted(row.expected)) << row.fen << ": " << row.why;
  }
}

}  // namespace
