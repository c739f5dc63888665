// The further quicker-mate tests of the main node: the forcing-move test
// against the minimax reference, and the small routines on hand-made
// positions.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/black_captures.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "search/quicker_mate_further_tests.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::MoveText;
using movetest::TRootBoard;

std::vector<std::string> Texts(const TMove* moves, int n) {
  std::vector<std::string> t;
  for (int i = 0; i < n; ++i) t.push_back(MoveText(moves[i]));
  std::sort(t.begin(), t.end());
  return t;
}

// The move forces mate within the board's plies, by the reference alone.
bool ReferenceKey(TChessboard* b, TMove m) {
  TChessboard* after = materef::PlayOnChild(b, m);
  TMove replies[materef::kMoveRoom];
  const int r = materef::LegalMoves(after, replies);
  bool key = r == 0 ? materef::InCheck(after) : b->m_usPliesLeft >= 3;
  for (int j = 0; j < r && key; ++j)
    key = materef::WhiteMatesWithin(materef::PlayOnChild(after, replies[j]), b->m_usPliesLeft - 2);
  return key;
}

// Up to 15 plies the cap-13 probe after each reply covers the whole
// horizon: the test is true exactly for the keys.
TEST(WhiteMoveForcesQuickerMate, TrueExactlyForTheKeys) {
  matepos::TMatePositionSource source(5150);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  int keys = 0;
  for (int i = 0; i < 120; ++i) {
    TChessboard* b = source.Next(root, i % 3 == 0 ? 1 : 3);
    b->m_ucSearchMode = 2;
    TMove moves[materef::kMoveRoom];
    const int n = materef::LegalMoves(b, moves);
    for (int k = 0; k < n; ++k) {
      const TChessboard before = *b;
      const bool expected = ReferenceKey(b, moves[k]);
      keys += expected;
      EXPECT_EQ(WhiteMoveForcesQuickerMate(b, moves[k]), expected)
          << matepos::Describe(b) << " " << MoveText(moves[k]) << ", plies " << b->m_usPliesLeft;
      EXPECT_EQ(std::memcmp(&before, b, sizeof before), 0);
    }
  }
  EXPECT_GT(keys, 20);
}

TEST(WhiteMoveForcesQuickerMate, StalemateIsNoMate) {
  TRootBoard b("7k/5K2/8/8/8/8/8/6Q1 w", 3);
  ASSERT_TRUE(b.IsSetUp());
  b->m_ucSearchMode = 2;
  EXPECT_FALSE(WhiteMoveForcesQuickerMate(b.get(), movetest::ParseMove("g1g6")));
  EXPECT_TRUE(WhiteMoveForcesQuickerMate(b.get(), movetest::ParseMove("g1g7")));
  // An illegal move forces nothing.
  EXPECT_FALSE(WhiteMoveForcesQuickerMate(b.get(), movetest::ParseMove("f7g8")));
}

TEST(OppositionSquareBetweenKings, OnlyTwoSquaresApartOnAFileOrRank) {
  struct TCase {
    const char* fen;
    int expected;
  };
  const TCase cases[] = {
      {"8/8/8/8/8/4k3/8/4K3 w", E2},  // one file
      {"8/8/8/8/k1K5/8/8/8 w", B4},   // one rank
      {"8/8/8/8/8/6k1/8/4K3 w", 0},   // a diagonal
      {"8/8/8/8/4k3/8/8/4K3 w", 0},   // three apart
  };
  for (const TCase& c : cases) {
    TRootBoard b(c.fen, 5);
    ASSERT_TRUE(b.IsSetUp()) << c.fen;
    EXPECT_EQ(OppositionSquareBetweenKings(b.get()), c.expected) << c.fen;
  }
}

TEST(AppendWhitePawnQueenPromotions, CheckAndPinsDecide) {
  struct TCase {
    const char* fen;
    std::vector<std::string> expected;
  };
  const TCase cases[] = {
      {"8/6P1/8/8/8/8/8/k1K5 w", {"g7g8q"}},
      {"5n1b/6P1/8/8/8/8/8/k1K5 w", {"g7f8q", "g7g8q", "g7h8q"}},
      // In check from h8: the push blocks, the capture takes the checker.
      {"2K4r/6P1/8/8/8/8/8/k7 w", {"g7g8q", "g7h8q"}},
      // In check from a8: g8 is not between.
      {"r1K5/6P1/8/8/8/8/8/k7 w", {}},
      // Pinned on the diagonal to h8: only the capture of the pinner.
      {"5n1b/6P1/8/4K3/8/8/8/k7 w", {"g7h8q"}},
  };
  for (const TCase& c : cases) {
    TRootBoard b(c.fen, 5);
    ASSERT_TRUE(b.IsSetUp()) << c.fen;
    TMove out[3];
    const int n = AppendWhitePawnQueenPromotions(b.get(), out, G7);
    EXPECT_EQ(Texts(out, n), c.expected) << c.fen;
  }
}

// After Rxf7 next to the Black king on g8: the king takes back unless White
// covers f7; another Black man may take back anyway.
TEST(CanBlackCaptureOnSquare, KingOrAnotherManTakesBack) {
  struct TCase {
    const char* fen;
    bool expected;
  };
  const TCase cases[] = {
      {"6k1/5n2/8/8/8/8/8/K4R2 w", true},     // the king
      {"6k1/5n2/8/8/8/1B6/8/K4R2 w", false},  // f7 covered by the bishop
      {"6k1/5n2/8/7b/8/1B6/8/K4R2 w", true},  // covered, but the Black bishop takes
  };
  for (const TCase& c : cases) {
    TRootBoard root(c.fen, 5);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    TChessboard* child = movetest::PlayByHand(root.get(), "f1f7");
    EXPECT_EQ(CanBlackCaptureOnSquare(child, FileOf(F7), RankOf(F7)), c.expected) << c.fen;
  }
}

TEST(AppendMovesOntoSquare, NothingWhileInCheckFromElsewhere) {
  // White in check from the rook on a8; the Black queen stands on d4.
  TRootBoard b("r1K5/8/8/8/3q4/8/3R4/k7 w", 9);
  ASSERT_TRUE(b.IsSetUp());
  ASSERT_GE(b->m_cWhiteKingChecker, 0);
  TMove list[MAX_MOVES + 64];
  EXPECT_EQ(AppendMovesOntoSquare(b.get(), D4, 0, list), 0);
}

// A queen promotion that mates at once settles a long line; a depth above
// 13 leaves the tests out.
TEST(RunFurtherQuickerMateTests, PromotionMatesDeepInALongLine) {
  TRootBoard b("7k/pp2P1pp/8/8/8/8/PP6/K7 w", 23);
  ASSERT_TRUE(b.IsSetUp());
  b->m_ucSearchMode = 2;
  const TChessboard before = *b.get();
  EXPECT_TRUE(RunFurtherQuickerMateTests(b.get(), 11));
  EXPECT_FALSE(RunFurtherQuickerMateTests(b.get(), 15));
  EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0);
  // Fewer than 23 plies: no promotion test.
  b->m_usPliesLeft = 21;
  EXPECT_FALSE(RunFurtherQuickerMateTests(b.get(), 11));
}

}  // namespace
