// The small queen-against-rooks search: White wins Black's rook (or mates)
// within a number of moves by checks and mate threats; Black's replies go
// through its Black half. Also the filter's count of the Black replies
// that allow White an easy answer.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "heuristics/filter/black_moves_allowing_mate.h"
#include "heuristics/filter/evaluation_path_predicates.h"
#include "heuristics/filter/queen_against_rooks_black_half.h"
#include "heuristics/filter/queen_against_rooks_white_half.h"
#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::MoveText;
using movetest::TRootBoard;

constexpr int kQueenAgainstRooksPlies = 9;

TEST(QueenAgainstRooksSearch, WinsTheRookOrNot) {
  const struct {
    const char* name;
    const char* fen;
    int moves;
    bool won;
  } rows[] = {
      {"one move: a loose rook taken", "k7/8/8/8/3r4/8/8/K2Q4 w", 1, true},
      {"one move: two rooks are too many", "k7/8/8/8/3r4/8/8/K2Q3r w", 1, false},
      {"one move: a Black queen is too much", "k7/8/8/8/3q4/8/8/K2Q4 w", 1, false},
      {"one move: no rook left", "k7/8/8/8/8/8/8/K2Q4 w", 1, true},
      {"without a White queen nothing is won", "k7/8/8/8/3r4/8/8/K2R4 w", 1, false},
      // Qe5+ forks the king on b8 and the rook on h8.
      {"the fork needs two moves", "1k5r/8/8/8/8/8/4Q3/K7 w", 1, false},
      {"the fork wins in two", "1k5r/8/8/8/8/8/4Q3/K7 w", 2, true},
      // Qxg8+ Kxg8 leaves White without its queen; no check wins the rook.
      {"a rook the king takes back is no win", "6rk/8/8/8/8/8/8/K5Q1 w", 2, false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen, kQueenAgainstRooksPlies);
    ASSERT_TRUE(b.IsSetUp()) << row.name;
    EXPECT_EQ(CanWhiteWinRookWithQueen(b.get(), static_cast<std::uint16_t>(row.moves)), row.won) << row.name;
  }
}

TEST(QueenAgainstRooksSearch, TheWinningMoveIsReported) {
  TRootBoard b("1k5r/8/8/8/8/8/4Q3/K7 w", kQueenAgainstRooksPlies);
  ASSERT_TRUE(b.IsSetUp());
  TMove found{};
  ASSERT_TRUE(FindWhiteMoveWinningRookWithQueen(b.get(), 2, &found));
  // Qb2+ and Qe5+ both fork the king on b8 and the rook on h8.
  const std::string text = MoveText(found);
  EXPECT_TRUE(text == "e2e5" || text == "e2b2") << text;
  // After the fork every king move loses the rook at once.
  TRootBoard after("1k5r/8/8/4Q3/8/8/8/K7 b", kQueenAgainstRooksPlies);
  ASSERT_TRUE(after.IsSetUp());
  EXPECT_TRUE(DoAllBlackRepliesLose(after.get(), 2));
}

// The filter's forced-win depth: the fewest moves within the limit in which
// the queen wins the rook, with the first move of the win.
TEST(QueenAgainstRooksSearch, ShortestWinDepth) {
  const struct {
    const char* fen;
    int limit;
    int depth;
    const char* what;
  } rows[] = {
      {"1k5r/8/8/8/8/8/4Q3/K7 w", 3, 2, "the fork"},
      {"1k5r/8/8/8/8/8/4Q3/K7 w", 1, 0, "the fork beyond the limit"},
      {"k7/8/8/8/3r4/8/8/K2Q4 w", 4, 1, "a loose rook"},
      {"6rk/8/8/8/8/8/8/K5Q1 w", 2, 0, "no win"},
      {"1k5r/8/8/8/8/8/4Q3/K7 w", 0, 0, "no depth to try"},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen, kQueenAgainstRooksPlies);
    ASSERT_TRUE(b.IsSetUp()) << row.what;
    const TChessboard before = *b.get();
    TMove move = MakeMove(1, 2);
    EXPECT_EQ(FindShortestQueenWinDepth(b.get(), &move, row.limit), row.depth) << row.what;
    EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << row.what;
    if (row.depth == 2) {
      const std::string text = MoveText(move);
      EXPECT_TRUE(text == "e2e5" || text == "e2b2") << text;
    } else {
      EXPECT_TRUE(move.IsNull()) << row.what << ": the one-move win and no win name no move";
    }
  }
}

TEST(QueenAgainstRooksSearch, BoardHandedBackUnchanged) {
  TRandomPositions positions(20261230);
  TRandomPositionOptions options;
  options.maxMen = 8;
  for (int i = 0; i < 30; ++i) {
    TRootBoard root;
    const std::string fen = positions.Next(*root.get(), true, options);
    root->m_usPliesLeft = kQueenAgainstRooksPlies;
    unsigned char before[sizeof(TChessboard)];
    std::memcpy(before, root.get(), sizeof before);
    CanWhiteWinRookWithQueen(root.get(), 2);
    EXPECT_EQ(std::memcmp(before, root.get(), sizeof before), 0) << fen;
  }
}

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
    TRootBoard b(row.fen, kQueenAgainstRooksPlies);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const TChessboard before = *b.get();
    EXPECT_EQ(CanWhiteWinRookWithQueen(b.get(), static_cast<std::uint16_t>(row.moves)), row.wins) << row.why;
    EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << row.fen;
  }
}

TEST(QueenAgainstRooksSearch, BlackHalfAfterTheFork) {
  // Every king step leaves the a8 rook to the queen; a rook that can take
  // the checking queen saves Black.
  TRootBoard fork("r5k1/8/8/3Q4/8/8/8/2K5 b", kQueenAgainstRooksPlies - 1);
  ASSERT_TRUE(fork.IsSetUp());
  EXPECT_TRUE(DoAllBlackRepliesLose(fork.get(), 2));
  TRootBoard taken("r5k1/8/8/r2Q4/8/8/8/2K5 b", kQueenAgainstRooksPlies - 1);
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
    TRootBoard b(row.fen, kQueenAgainstRooksPlies - 1);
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
