#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/move_generators.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "search/node_move_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

std::multiset<std::string> Texts(const TMove* moves, int n) {
  std::multiset<std::string> texts;
  for (int i = 0; i < n; ++i) texts.insert(movetest::MoveText(moves[i]));
  return texts;
}

// Not in check: exactly the pseudo-legal moves of the figure generators
// that land on the square (castling aside).
TEST(ListWhiteMovesToSquare, TheGeneratorsMovesOntoTheSquare) {
  matepos::TMatePositionSource source(3141);
  TRootBoard root;
  for (int i = 0; i < 400; ++i) {
    TChessboard* b = source.Next(root, 5);
    if (b->m_cWhiteKingChecker >= 0) continue;
    std::multiset<std::string> expected[64];
    for (int s = 0; s < 64; ++s) {
      if (!IsWhite(b->m_ucSquares[s])) continue;
      TMove moves[32];
      const int n = GenerateWhiteFigureMoves(b, s, moves);
      for (int k = 0; k < n; ++k) {
        const bool castling = b->m_ucSquares[s] == WHITE_KING && (moves[k].m_ucTo == s + 2 || moves[k].m_ucTo == s - 2);
        if (!castling) expected[moves[k].m_ucTo].insert(movetest::MoveText(moves[k]));
      }
    }
    for (int s = 0; s < 64; ++s) {
      if (IsWhite(b->m_ucSquares[s])) continue;
      TMove out[MAX_MOVES];
      const int n = ListWhiteMovesToSquare(b, s, out);
      ASSERT_EQ(Texts(out, n), expected[s]) << matepos::Describe(b) << " square " << movetest::SquareName(s);
    }
  }
}

TEST(ListWhiteMovesToSquare, DoubleCheckLeavesTheKingStepOnly) {
  // The Black rook on e8 and knight on f3 both check the king on e1.
  TRootBoard board("4r2k/8/8/8/8/5n2/8/R3K3 w", 5);
  ASSERT_TRUE(board.IsSetUp());
  ASSERT_EQ(board->m_cWhiteKingChecker, CHECKER_DOUBLE);
  TMove out[MAX_MOVES];
  EXPECT_EQ(Texts(out, ListWhiteMovesToSquare(board.get(), Sq("d2"), out)), (std::multiset<std::string>{"e1d2"}));
  EXPECT_EQ(ListWhiteMovesToSquare(board.get(), Sq("d4"), out), 0);
}

TEST(ListWhiteMovesToSquare, APushToTheLastRankGivesFourPromotions) {
  TRootBoard board("7k/3P4/8/8/8/8/8/K7 w", 5);
  ASSERT_TRUE(board.IsSetUp());
  TMove out[MAX_MOVES];
  const int n = ListWhiteMovesToSquare(board.get(), Sq("d8"), out);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(movetest::MoveText(out[0]), "d7d8q");
  EXPECT_EQ(movetest::MoveText(out[1]), "d7d8r");
  EXPECT_EQ(movetest::MoveText(out[2]), "d7d8b");
  EXPECT_EQ(movetest::MoveText(out[3]), "d7d8n");
}

TEST(CountMobileSecondRankBlackPawns, ABlockedPawnCountsWhenItCanTake) {
  TRootBoard board("7k/8/8/8/8/8/pp1p4/N1B1K3 w", 5);
  ASSERT_TRUE(board.IsSetUp());
  // a2 is blocked by the knight with nothing to take; b2 and d2 can push.
  EXPECT_EQ(CountMobileSecondRankBlackPawns(board->m_ucSquares), 2);
  TRootBoard blocked("7k/8/8/8/8/8/p2p4/N1BQK3 w", 5);
  ASSERT_TRUE(blocked.IsSetUp());
  // a2 is blocked by the knight and has nothing to take; d2 is blocked by
  // the queen but takes the bishop on c1.
  EXPECT_EQ(CountMobileSecondRankBlackPawns(blocked->m_ucSquares), 1);
}

TEST(AppendQuietThreatMoves, NoCheckNoTwice) {
  matepos::TMatePositionSource source(2024);
  TRootBoard root;
  for (int i = 0; i < 150; ++i) {
    TChessboard* b = source.Next(root, 5);
    if (b->m_cWhiteKingChecker >= 0) continue;
    TMove list[MAX_MOVES];
    std::uint8_t count = 0;
    for (int s = 0; s < 64; ++s)
      if (IsWhite(b->m_ucSquares[s])) count = AppendQuietThreatMoves(b, s, count, list);
    // Again on the same list: nothing new.
    std::uint8_t again = count;
    for (int s = 0; s < 64; ++s)
      if (IsWhite(b->m_ucSquares[s])) again = AppendQuietThreatMoves(b, s, again, list);
    EXPECT_EQ(again, count) << matepos::Describe(b);
    for (int k = 0; k < count; ++k) {
      TChessboard* after = materef::PlayOnChild(b, list[k]);
      EXPECT_FALSE(materef::InCheck(after)) << matepos::Describe(b) << " " << movetest::MoveText(list[k]);
    }
  }
}

}  // namespace
