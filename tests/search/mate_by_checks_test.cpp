// Mate by checks with single defences, and the attack test after a move that
// it uses; random positions check that every "true" is a forced mate found by
// the rules.

#include "predicates/mate_by_checks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "brute_force_checks.h"
#include "move_test_helpers.h"
#include "predicates/attack_after_move.h"
#include "random_positions.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

TEST(IsSquareAttackedByBlackAfterMove, PlaysTheMoveAndRestores) {
  struct {
    const char* fen;
    const char* move;
    const char* square;
    bool expected;
  } cases[] = {
      // The rook leaves the file: the Black rook on a8 then reaches a1.
      {"r6k/8/8/8/8/8/R7/K7 w", "a2b2", "a1", true},
      {"r6k/8/8/8/8/8/R7/K7 w", "a2a3", "a1", false},
      // Castling puts the rook on f1, which closes the first rank before g1.
      {"k7/8/8/8/8/8/8/r3K2R w", "e1g1", "g1", false},
      {"k7/8/8/8/8/8/8/r3K2R w", "e1g1", "f1", true},
      // A promotion closes the eighth rank.
      {"r5k1/1P6/8/8/8/8/8/K7 w", "b7b8q", "c8", false},
      {"r5k1/1P6/8/8/8/8/8/K7 w", "b7b8q", "b8", true},
      // The king itself is not counted.
      {"6k1/8/8/8/8/8/8/K5R1 w", "g1g7", "g7", false},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    const TChessboard before = *board.get();
    const int s = Sq(c.square);
    EXPECT_EQ(IsSquareAttackedByBlackAfterMove(board.get(), FileOf(s), RankOf(s), movetest::ParseMove(c.move)),
              c.expected)
        << c.fen << " " << c.move;
    EXPECT_EQ(std::memcmp(&before, board.get(), sizeof before), 0);
  }
}

TEST(IsSquareAttackedByBlackAfterMove, EnPassantTakesThePawnOff) {
  // d5xe6 en passant opens the fifth rank: the rook on a5 reaches h5.
  TRootBoard root("7k/4p3/8/r2P4/8/8/8/K7 b");
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* board = PlayLineByHand(root.get(), {"e7e5"});
  EXPECT_FALSE(IsSquareAttackedByBlackAfterMove(board, 7, 4, movetest::ParseMove("d5d6")));
  EXPECT_TRUE(IsSquareAttackedByBlackAfterMove(board, 7, 4, movetest::ParseMove("d5e6")));
}

TEST(IsMateByChecksWithSingleDefences, Cases) {
  struct {
    const char* fen;
    int plies;
    bool expected;
    const char* why;
  } cases[] = {
      {"6k1/5ppp/8/8/8/8/8/K6R w", 3, false, "no check"},
      {"6k1/5ppp/8/8/8/8/8/R6K w", 3, true, "Ra8#"},
      {"6k1/5ppp/8/8/8/8/8/R6K w", 1, false, "one ply left"},
      {"6k1/5ppp/1n6/8/8/8/8/R6K w", 3, false, "the knight takes the checking rook"},
      // A contact check that only the king could take: it counts when guarded.
      {"7k/8/4N3/8/8/8/8/K5Q1 w", 3, true, "Qg7# guarded by the knight"},
      {"7k/8/8/8/8/8/8/K5Q1 w", 3, false, "Qg7+ Kxg7"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen, c.plies);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    const TChessboard before = *board.get();
    EXPECT_EQ(IsMateByChecksWithSingleDefences(board.get()), c.expected) << c.fen << " " << c.why;
    EXPECT_EQ(std::memcmp(before.m_ucSquares, board->m_ucSquares, 64), 0);
    EXPECT_EQ(std::memcmp(before.m_ucFigureCounts, board->m_ucFigureCounts, 10), 0);
  }
}

// White to move: White forces mate within `plies` with checks only, by the
// rules (Black's replies all legal moves; no reply in check is mate).
bool BruteMateByChecks(const TChessboard& board, int plies) {
  if (plies < 1) return false;
  for (const brute::TRefMove& m : brute::CheckingMoves(board, true)) {
    TChessboard after = brute::PlayOnSquares(board, m);
    after.m_pParent = const_cast<TChessboard*>(&board);
    after.m_LastMove = MakeMove(m.from, m.to, m.promotion);
    bool allMated = true;
    bool anyReply = false;
    for (const brute::TRefMove& r : brute::PseudoLegalMoves(after, false)) {
      if (!brute::LeavesKingSafe(after, r, false)) continue;
      anyReply = true;
      TChessboard next = brute::PlayOnSquares(after, r);
      next.m_pParent = &after;
      next.m_LastMove = MakeMove(r.from, r.to, r.promotion);
      if (!BruteMateByChecks(next, plies - 2)) {
        allMated = false;
        break;
      }
    }
    if (!anyReply || allMated) return true;
  }
  return false;
}

TEST(MateByChecksProperty, TrueMeansAForcedMate) {
  TRandomPositions random(1789);
  int found = 0;
  for (int i = 0; i < 12000; ++i) {
    TRootBoard root;
    TRandomPositionOptions options;
    options.maxMen = 8;
    random.Next(*root.get(), true, options);
    const int plies = 3 + 2 * (i % 2);
    root->m_usPliesLeft = root->m_usRootPlies = static_cast<std::uint16_t>(plies);
    if (!IsMateByChecksWithSingleDefences(root.get())) continue;
    ++found;
    EXPECT_TRUE(BruteMateByChecks(*root.get(), plies)) << brute::BoardText(*root.get()) << " plies " << plies;
  }
  EXPECT_GT(found, 100);
}

}  // namespace
