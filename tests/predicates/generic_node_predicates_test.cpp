// Position tests of the generic mate-search node: its step-by-step White
// generation, safe promotions, Black pawn captures, pinned Black men on a
// rank, and the Black king's flight with the White queen moved for a test.

#include "predicates/generic_node_predicates.h"

#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(GenerateNextWhitePieceMoves, ManByManFromTheCursor) {
  // King a1, rook h1, and a pawn on a2 that cannot move.
  TRootBoard board("k7/8/8/8/8/p7/P7/K6R w", 5);
  ASSERT_TRUE(board.IsSetUp());
  TMove moves[MAX_MOVES];
  std::uint8_t count = 0;
  int cursor = 0;
  ASSERT_TRUE(GenerateNextWhitePieceMoves(board.get(), moves, &count, &cursor));
  EXPECT_EQ(cursor, Sq("a1") + 1);
  ASSERT_GT(count, 0);
  for (int i = 0; i < count; ++i) EXPECT_EQ(moves[i].m_ucFrom, Sq("a1"));
  ASSERT_TRUE(GenerateNextWhitePieceMoves(board.get(), moves, &count, &cursor));
  EXPECT_EQ(cursor, Sq("h1") + 1);
  EXPECT_EQ(count, 13);  // h2-h8 and g1-b1
  for (int i = 0; i < count; ++i) EXPECT_EQ(moves[i].m_ucFrom, Sq("h1"));
  // The pawn on a2 has no move: nothing is left.
  EXPECT_FALSE(GenerateNextWhitePieceMoves(board.get(), moves, &count, &cursor));
}

TEST(GenerateNextWhitePieceMoves, InCheckTheEvasionsAreAddedToTheCount) {
  // The rook on b8 checks: the king's five steps (pseudo-legal, as the
  // evasion generator gives them).
  TRootBoard board("kr6/8/8/8/8/8/8/1K6 w", 5);
  ASSERT_TRUE(board.IsSetUp());
  TMove moves[MAX_MOVES];
  std::uint8_t count = 5;
  int cursor = 0;
  EXPECT_FALSE(GenerateNextWhitePieceMoves(board.get(), moves, &count, &cursor));
  EXPECT_EQ(count, 10);
  EXPECT_EQ(movetest::Sorted(movetest::Texts(moves, 5)),
            (std::vector<std::string>{"b1a1", "b1a2", "b1b2", "b1c1", "b1c2"}));
}

TEST(HasWhitePawnSafePromotion, FreeUnguardedSquareAwayFromTheKing) {
  const struct {
    const char* fen;
    bool expected;
    const char* why;
  } rows[] = {
      {"k7/4P3/8/8/8/8/8/K7 w", true, "e8 free and unguarded"},
      {"k6r/4P3/8/8/8/8/8/K7 w", false, "the rook guards e8"},
      {"8/4Pk2/8/8/8/8/8/K7 w", false, "e8 next to the Black king"},
      {"k7/8/4P3/8/8/8/8/K7 w", false, "no pawn on the seventh rank"},
  };
  for (const auto& row : rows) {
    TRootBoard board(row.fen, 5);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    EXPECT_EQ(HasWhitePawnSafePromotion(board.get()), row.expected) << row.fen << ": " << row.why;
  }
}

TEST(CanBlackPawnCaptureWhitePiece, DiagonallyDownUnderThePinRule) {
  const struct {
    const char* fen;
    bool expected;
    const char* why;
  } rows[] = {
      {"k7/8/8/3p4/4N3/8/8/K7 w", true, "d5 takes e4"},
      {"k7/8/8/3p4/3N4/8/8/K7 w", false, "a man straight below cannot be taken"},
      {"1k6/8/8/1p6/2N5/8/8/1R4K1 w", false, "pinned on its file by the rook"},
      {"1k6/8/8/1p6/2N5/8/8/6K1 w", true, "the same capture without the pin"},
      {"k7/8/8/8/8/8/8/K7 w", false, "no Black pawn"},
  };
  for (const auto& row : rows) {
    TRootBoard board(row.fen, 5);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    EXPECT_EQ(CanBlackPawnCaptureWhitePiece(board.get()), row.expected) << row.fen << ": " << row.why;
  }
}

TEST(FindPinnedBlackPieceOnRank, TheFirstManOnTheRankTowardTheKing) {
  // The bishop on e5 is pinned on the king's file by the rook on e1.
  TRootBoard board("r3k3/8/8/4b3/8/8/8/K3R3 w", 5);
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_EQ(FindPinnedBlackPieceOnRank(board.get(), Sq("a5")), Sq("e5"));
  EXPECT_EQ(FindPinnedBlackPieceOnRank(board.get(), Sq("h5")), Sq("e5"));
  // On the king's file: 0.
  EXPECT_EQ(FindPinnedBlackPieceOnRank(board.get(), Sq("e3")), 0);
  // A man on the king's own rank: 0, even when the White rook on a8 pins
  // it.
  TRootBoard rank("R1r1k3/8/8/8/8/8/8/K7 w", 5);
  ASSERT_TRUE(rank.IsSetUp());
  EXPECT_EQ(FindPinnedBlackPieceOnRank(rank.get(), Sq("b8")), 0);
}

TEST(CanBlackKingFleeWithQueenOn, TheQueenGoesBackAndTheSquareKeepsItsMan) {
  TRootBoard board("k7/8/1n6/8/8/8/8/K2Q4 w", 5);
  ASSERT_TRUE(board.IsSetUp());
  TChessboard before = *board.get();
  // A queen on b6 takes a7, b7 and b8.
  EXPECT_FALSE(CanBlackKingFleeWithQueenOn(board.get(), Sq("b6")));
  EXPECT_EQ(std::memcmp(before.m_ucSquares, board->m_ucSquares, sizeof before.m_ucSquares), 0);
  // From h1 it takes only b7.
  EXPECT_TRUE(CanBlackKingFleeWithQueenOn(board.get(), Sq("h1")));
  EXPECT_EQ(std::memcmp(before.m_ucSquares, board->m_ucSquares, sizeof before.m_ucSquares), 0);
}

}  // namespace
