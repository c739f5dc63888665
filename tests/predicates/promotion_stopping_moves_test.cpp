#include "predicates/promotion_stopping_moves.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "brute_force_checks.h"
#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::MoveText;
using movetest::ParseMove;
using movetest::Sq;
using movetest::TRootBoard;

TEST(DoesWhiteMoveAttackSquare, ByTheMoverAndTheLineItOpens) {
  struct {
    const char* what;
    const char* fen;
    const char* move;
    const char* square;
    bool attacks;
  } cases[] = {
      {"a king step next to an unguarded square", "7k/8/8/8/8/8/8/K7 w", "a1b2", "c3", true},
      {"a king step next to a guarded square", "2r4k/8/8/8/8/8/8/K7 w", "a1b2", "c3", false},
      {"a bishop uncovers the rook behind it", "7k/8/8/8/8/B7/8/R6K w", "a3b4", "a7", true},
      {"a bishop moving along the line uncovers nothing", "7k/8/8/8/8/B7/8/Q6K w", "a3a2", "a7", false},
      {"a promotion to a queen strikes along the diagonal", "7k/1P6/8/8/8/8/8/K7 w", "b7b8q", "h2", true},
      {"the knight promotion does not", "7k/1P6/8/8/8/8/8/K7 w", "b7b8n", "h2", false},
      {"a pawn strikes diagonally in front", "7k/8/8/8/8/8/4P3/K7 w", "e2e3", "d4", true},
      {"not straight ahead", "7k/8/8/8/8/8/4P3/K7 w", "e2e3", "e4", false},
      {"a man on the square counts", "7k/8/8/8/8/8/8/R6K w", "a1b1", "a1", true},
      {"a blocked rook does not strike", "7k/8/p7/8/8/8/8/R6K w", "a1a4", "a8", false},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    const TChessboard before = *b.get();
    EXPECT_EQ(DoesWhiteMoveAttackSquare(b.get(), ParseMove(c.move), Sq(c.square)), c.attacks) << c.what;
    EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << c.what;
  }
}

int MarkOf(const TMove* moves, int n, const char* text) {
  for (int i = 0; i < n; ++i)
    if (MoveText(moves[i]) == text) return moves[i].m_ucExtra;
  return -1;
}

TEST(ListWhiteMovesAgainstPromotion, MarksCapturesBlocksGuardsAndChecks) {
  // The b2 pawn goes to b1. One White figure: the marks are given.
  TRootBoard b("1R6/8/8/8/8/2k5/1p6/7K w");
  ASSERT_TRUE(b.IsSetUp());
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesAgainstPromotion(b.get(), 1, 1, 1, 0, moves);
  // Taking the pawn, which the Black king takes back: weak.
  EXPECT_EQ(MarkOf(moves, n, "b8b2"), PROMOTION_STOP_WEAK);
  // The rook on the file behind the pawn guards b1; next to the king it is lost.
  EXPECT_EQ(MarkOf(moves, n, "b8b6"), PROMOTION_STOP_FIRM);
  EXPECT_EQ(MarkOf(moves, n, "b8b4"), PROMOTION_STOP_WEAK);
  // A check that does nothing else comes last.
  EXPECT_EQ(MarkOf(moves, n, "b8c8"), PROMOTION_STOP_CHECK);
  EXPECT_EQ(moves[n - 1].m_ucExtra, PROMOTION_STOP_CHECK);
  // Neither a quiet king move nor a rook move that does not bear on b1.
  EXPECT_EQ(MarkOf(moves, n, "h1g1"), -1);
  EXPECT_EQ(MarkOf(moves, n, "b8h8"), -1);
  for (int i = 1; i < n; ++i) EXPECT_LE(moves[i - 1].m_ucExtra, moves[i].m_ucExtra);
  // Blocking b1 with a knight, out of the king's reach, counts as the
  // capture does: firm.
  TRootBoard block("8/8/8/8/8/2k5/1p1N4/7K w");
  ASSERT_TRUE(block.IsSetUp());
  const int m = ListWhiteMovesAgainstPromotion(block.get(), 1, 1, 1, 0, moves);
  EXPECT_EQ(MarkOf(moves, m, "d2b1"), PROMOTION_STOP_FIRM);
}

// Every listed move is a legal White move, and the board is left as it was.
TEST(ListWhiteMovesAgainstPromotion, ListsLegalMovesOnRandomPositions) {
  TRandomPositions positions(0x5109);
  int listed = 0;
  for (int i = 0; i < 1500; ++i) {
    TRootBoard b;
    const std::string fen = positions.Next(*b.get(), true);
    b->m_usPliesLeft = static_cast<std::uint16_t>(i % 2 == 0 ? 3 : 15);
    for (int t = 8; t < 16; ++t) {
      if (b->m_ucSquares[t] != BLACK_PAWN) continue;
      const TChessboard before = *b.get();
      TMove moves[MAX_MOVES];
      const int n = ListWhiteMovesAgainstPromotion(b.get(), FileOf(t), 1, FileOf(t), 0, moves);
      ASSERT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << fen;
      for (int k = 0; k < n; ++k) {
        ++listed;
        const brute::TRefMove m{moves[k].m_ucFrom, moves[k].m_ucTo, moves[k].PromotionKind()};
        EXPECT_TRUE(brute::IsLegalMove(before, m, true)) << fen << " " << MoveText(moves[k]);
      }
    }
  }
  EXPECT_GT(listed, 500);
}

}  // namespace
