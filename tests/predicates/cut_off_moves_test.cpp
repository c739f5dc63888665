#include <gtest/gtest.h>

#include "move_test_helpers.h"
#include "predicates/cut_off_moves.h"

namespace {

using movetest::Sorted;
using movetest::Texts;
using movetest::TRootBoard;

std::vector<std::string> CutOffs(const char* fen, int file) {
  TRootBoard b(fen);
  EXPECT_TRUE(b.IsSetUp()) << fen;
  TMove moves[MAX_MOVES];
  const std::uint8_t n = ListWhiteCutOffMoves(b.get(), file, moves);
  return Sorted(Texts(moves, n));
}

TEST(CutOffMoves, RookAndQueenMovesBetweenTheFileAndTheKing) {
  // Black king g8, file b: the a1 rook may stop on c1 to f1; on the file of
  // the king's neighbours it is not between.
  EXPECT_EQ(CutOffs("6k1/8/8/8/8/8/8/R6K w", 1), (std::vector<std::string>{"a1c1", "a1d1", "a1e1", "a1f1"}));
  // Within one file of the king: nothing.
  EXPECT_TRUE(CutOffs("6k1/8/8/8/8/8/8/R6K w", 5).empty());
  // No queen or rook: nothing.
  EXPECT_TRUE(CutOffs("6k1/8/8/8/8/8/8/B6K w", 1).empty());
  // A square Black can take on is left out: the d8 rook guards d1.
  EXPECT_EQ(CutOffs("3r2k1/8/8/8/8/8/8/R6K w", 1), (std::vector<std::string>{"a1c1", "a1e1", "a1f1"}));
}

}  // namespace
