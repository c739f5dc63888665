// Has the White king a legal step? Nets around the king whose answer can be
// read off the board, then random positions against the king's legal steps
// found by the rules.

#include <gtest/gtest.h>

#include <cstring>

#include "brute_force_moves.h"
#include "heuristics/scorer/scorer_services.h"
#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::TRootBoard;

TEST(WhiteKingHasLegalMove, NetsAroundTheKing) {
  const struct {
    const char* fen;
    bool expected;
    const char* why;
  } rows[] = {
      {"7k/8/8/8/8/8/8/K7 w", true, "an open board"},
      {"7k/8/8/8/8/8/PP6/KR6 w", false, "every neighbour holds a White man"},
      {"7k/8/8/8/8/8/1r6/K7 w", true, "the king takes the loose rook"},
      {"8/8/8/8/8/2k5/1r6/K7 w", false, "the rook is guarded and covers a2 and b1"},
      // In check along the first rank: f1 stays on the rook's line once the king has left e1.
      {"8/8/8/8/8/8/k2PPP2/r3K3 w", false, "f1 is covered through the king's own square"},
      {"8/8/8/8/8/8/k2PP3/r3K3 w", true, "f2 is free"},
      // Black to move: asked after a Black pass.
      {"7k/8/8/8/8/8/8/K7 b", true, "after a pass"},
      {"7k/8/8/8/8/8/PP6/KR6 b", false, "after a pass the king is still boxed in"},
      {"7k/8/8/8/8/8/8/K6R b", false, "Black in check cannot pass"},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen, row.fen[std::strlen(row.fen) - 1] == 'w' ? 5 : 6);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const TChessboard before = *b.get();
    EXPECT_EQ(WhiteKingHasLegalMove(b.get()), row.expected) << row.fen << ": " << row.why;
    EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << row.fen;
  }
}

TEST(WhiteKingHasLegalMove, AgreesWithTheKingsLegalSteps) {
  TRandomPositions positions(6174);
  int without = 0;
  for (int i = 0; i < 3000; ++i) {
    TRootBoard b;
    const std::string fen = positions.Next(*b.get(), true);
    b->m_usPliesLeft = b->m_usRootPlies = 5;
    const int king = brute::KingSquareOf(*b.get(), true);
    bool steps = false;
    for (const brute::TRefMove& m : brute::PseudoLegalMoves(*b.get(), true))
      if (m.from == king && KingDistance(m.from, m.to) == 1 && brute::LeavesKingSafe(*b.get(), m, true)) steps = true;
    without += steps ? 0 : 1;
    const TChessboard before = *b.get();
    ASSERT_EQ(WhiteKingHasLegalMove(b.get()), steps) << fen;
    ASSERT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << fen;
  }
  EXPECT_GT(without, 50);
}

}  // namespace
