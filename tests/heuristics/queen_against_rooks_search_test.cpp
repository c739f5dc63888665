// The small queen-against-rooks search of the candidate filter, on
// positions whose answer shows on the board.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "heuristics/filter/black_moves_allowing_mate.h"
#include "heuristics/filter/queen_against_rooks_black_half.h"
#include "heuristics/filter/queen_against_rooks_white_half.h"
#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::TRootBoard;

constexpr int kPlies = 9;

TEST(QueenAgainstRooksSearch, WhiteWinsWithinMoves) {
  const struct {
    const char* fen;
    int moves;
    bool wins;
    const char* why;
  } rows[] = {
      {"7k/8/8/8/8/8/8/K2Q4 w", 1, true, "no Black rook"},
      {"k7/8/8/8/3r4/8/8/3QK3 w", 1, true, "Qxd4, the rook unguarded"},
      {"k7/8/8/4p3/3r4/8/8/3QK3 w", 1, false, "Qxd4 is met by exd4"},
      {"k7/8/8/8/3r4/8/8/3QK3 w", 2, true, "Qxd4, and the queen stays safe"},
      {"k7/8/8/8/3r4/8/3r4/3QK3 w", 1, false, "two rooks"},
      {"k7/8/8/8/3q4/8/8/3QK3 w", 1, false, "a Black queen"},
      {"7k/8/6K1/8/8/r7/8/1Q6 w", 1, true, "Qb8 mates though the rook stays"},
      {"7k/8/8/8/8/r7/8/1Q4K1 w", 1, false, "the rook stays and no mate"},
      {"r5k1/8/8/8/8/8/8/2KQ4 w", 1, false, "no capture in one move"},
      {"r5k1/8/8/8/8/8/8/2KQ4 w", 2, true, "Qd5+ forks king and rook"},
      {"r5k1/8/8/8/8/8/8/2KR4 w", 2, false, "no White queen"},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen, kPlies);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const TChessboard before = *b.get();
    EXPECT_EQ(DoesWhiteWinWithinPlies(b.get(), row.moves), row.wins) << row.why;
    EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << row.fen;
  }
}

TEST(QueenAgainstRooksSearch, BlackHalfAfterTheFork) {
  // Every king step leaves the a8 rook to the queen; a rook that can take
  // the checking queen saves Black.
  TRootBoard fork("r5k1/8/8/3Q4/8/8/8/2K5 b", kPlies - 1);
  ASSERT_TRUE(fork.IsSetUp());
  EXPECT_TRUE(DoAllBlackRepliesLose(fork.get(), 2));
  TRootBoard taken("r5k1/8/8/r2Q4/8/8/8/2K5 b", kPlies - 1);
  ASSERT_TRUE(taken.IsSetUp());
  EXPECT_FALSE(DoAllBlackRepliesLose(taken.get(), 2));
}

TEST(BlackMovesAllowingMate, CountsRepliesWithAnEasyAnswer) {
  const struct {
    const char* fen;
    int expected;
    const char* why;
  } rows[] = {
      // The b-pawn's steps shut the king in for Rh8#; the a-pawn's steps
      // open a7 for it.
      {"k7/ppK5/8/8/8/8/8/7R b", 2, "b6 and b5 allow Rh8#"},
      {"k7/8/1K6/8/8/8/8/7R b", 1, "Kb8, the one reply, allows Rh8#"},
      {"7k/8/8/8/8/8/8/K7 b", 0, "bare kings"},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen, kPlies - 1);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const TChessboard before = *b.get();
    EXPECT_EQ(CountBlackMovesAllowingMate(b.get()), row.expected) << row.why;
    EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << row.fen;
  }
}

TEST(BlackMovesAllowingMate, LeavesTheBoardAsItWas) {
  TRandomPositions positions(0xa11a);
  for (int i = 0; i < 200; ++i) {
    TRootBoard b;
    const std::string fen = positions.Next(*b.get(), false);
    const TChessboard before = *b.get();
    const int n = CountBlackMovesAllowingMate(b.get());
    EXPECT_LE(n, MAX_MOVES) << fen;
    ASSERT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << fen;
  }
}

}  // namespace
