// The line probes on real positions: a last move that hits a Black queen
// directly or by discovery, the rook and queen moves that cut the board
// toward the Black king, and the last guard of a promotion square given up.

#include "predicates/line_probes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "move_test_helpers.h"

namespace {

using movetest::ParseMove;
using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

TEST(LineProbes, TheLastMoveHitsABlackQueenDirectlyOrByDiscovery) {
  const struct {
    const char* fen;
    const char* move;
    bool expected;
  } rows[] = {
      // The knight's jump attacks the queen on c7.
      {"4k3/2q5/8/8/3N4/8/8/4K3 w", "d4b5", true},
      {"4k3/2q5/8/8/3N4/8/8/4K3 w", "d4b3", false},
      // The knight leaves the bishop's diagonal toward the queen on h7.
      {"4k3/7q/8/8/4N3/8/2B5/4K3 w", "e4c5", true},
      // A rook opens the file; the same move with a bishop behind does not.
      {"3qk3/8/8/3N4/8/8/3R4/4K3 w", "d5b4", true},
      {"3qk3/8/8/3N4/8/8/3B4/4K3 w", "d5b4", false},
      // A Black man between keeps the line shut.
      {"3qk3/3p4/8/3N4/8/8/3R4/4K3 w", "d5b4", false},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    const TChessboard* b = PlayLineByHand(root.get(), {row.move});
    ASSERT_NE(b, nullptr) << row.fen;
    EXPECT_EQ(DoesLastMoveAttackBlackQueen(b), row.expected) << row.fen << ' ' << row.move;
  }
}

std::set<std::string> LineMoves(TChessboard* b, int file) {
  TMove moves[MAX_MOVES];
  const int count = ListWhiteLineMovesBetweenFiles(b, file, moves);
  std::set<std::string> texts;
  for (int i = 0; i < count; ++i) texts.insert(movetest::MoveText(moves[i]));
  return texts;
}

TEST(LineProbes, RookMovesCutBetweenTheFileAndTheKing) {
  // Black king h8, file a: the rook's moves onto files b to g that Black
  // cannot take; the knight on f6 guards g4 and e4, the king g7.
  TRootBoard root("7k/8/5n2/8/R7/8/8/K7 w");
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* b = root.get();
  const TChessboard before = *b;
  EXPECT_EQ(LineMoves(b, 0), (std::set<std::string>{"a4b4", "a4c4", "a4d4", "a4f4"}));
  EXPECT_EQ(0, std::memcmp(before.m_ucSquares, b->m_ucSquares, 64));
  // The king on the given file or the next one: nothing.
  EXPECT_TRUE(LineMoves(b, 7).empty());
  EXPECT_TRUE(LineMoves(b, 6).empty());
  // No rook and no queen: nothing.
  TRootBoard bishops("7k/8/8/8/B7/8/8/K7 w");
  EXPECT_TRUE(LineMoves(bishops.get(), 0).empty());
}

TEST(LineProbes, ABlackMoveGivesUpTheLastGuardOfThePromotionSquare) {
  const struct {
    const char* fen;
    const char* move;
    const char* pawn;
    bool expected;
  } rows[] = {
      // The knight on c6 guards b8 alone: any knight move gives it up.
      {"7k/1P6/2n5/8/8/8/8/K7 b", "c6e5", "b7", true},
      // Another guard, the rook on h8, remains.
      {"r6k/1P6/2n5/8/8/8/8/K7 b", "c6e5", "b7", false},
      // The bishop slides along its diagonal to b8 and keeps the guard.
      {"7k/1P6/8/4b3/8/8/8/K7 b", "e5f4", "b7", false},
      // Off the diagonal it leaves the square.
      {"7k/1P6/8/4b3/8/8/8/K7 b", "e5d4", "b7", true},
      // The rook along the eighth rank keeps it, until a man stands between.
      {"3r3k/1P6/8/8/8/8/8/K7 b", "d8e8", "b7", false},
      {"3r3k/1P6/8/8/8/8/8/K7 b", "d8d1", "b7", true},
      // A White man between: the rook does not guard the square now.
      {"2Nr3k/1P6/8/8/8/8/8/K7 b", "d8d1", "b7", false},
      // Moves to the square, by the king, or with the square taken: no.
      {"7k/1P6/2n5/8/8/8/8/K7 b", "c6b8", "b7", false},
      // A man that does not guard the square gives nothing up.
      {"7k/1P6/8/8/4n3/8/8/K7 b", "e4f2", "b7", false},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    const TChessboard before = *root.get();
    EXPECT_EQ(DoesBlackMoveAbandonPromotionSquare(root.get(), ParseMove(row.move), Sq(row.pawn)), row.expected)
        << row.fen << ' ' << row.move;
    EXPECT_EQ(0, std::memcmp(before.m_ucSquares, root.get()->m_ucSquares, 64));
  }
}

}  // namespace
