/*
 * Checks the per-pawn and whole-board answers on whether a Black pawn can be kept from promoting.
 * A table of fixed positions sets the expected answers, then random positions show that asking
 * either question leaves the board unchanged.
 */
#include "predicates/unstoppable_black_pawns.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(UnstoppableBlackPawns, RunsToTheFirstRank) {
  struct {
    const char* what;
    const char* fen;
    const char* pawn;
    bool unstoppable;
  } cases[] = {
      {"the White king is far away", "7K/8/8/8/8/p7/8/7k w", "a3", true},
      {"the White king stands next to the path", "8/8/8/8/8/pK6/8/7k w", "a3", false},
      {"Black guards the path next to the White king", "7k/8/8/8/2b5/p7/8/1K5r w", "a3", true},
      {"a White rook guards the promotion square", "8/8/8/8/8/p6k/8/1R3K2 w", "a3", false},
      {"in check only the White king is asked", "8/8/8/8/8/p6k/8/1R1K3r w", "a3", true},
      {"a White man blocks the path", "7K/8/8/8/8/p7/N7/7k w", "a3", false},
      {"a White pawn beside the path", "7K/8/8/8/8/p7/1P6/7k w", "a3", false},
      // Two pawns side by side on the second rank: the pair promotes when
      // White wins neither, though a rook guards the squares in front.
      {"the pair White cannot take", "K5k1/8/8/8/8/8/1pp5/7R w", "b2", true},
      {"the bishop takes b2 safely", "K5k1/8/8/8/8/B7/1pp5/7R w", "b2", false},
      {"the bishop's capture is taken back", "K5k1/1r6/8/8/8/B7/1pp5/7R w", "b2", true},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    EXPECT_EQ(IsBlackPawnUnstoppable(b.get(), Sq(c.pawn)), c.unstoppable) << c.what;
    // The whole-board answer can share the pawn's expected value because each row holds either a
    // lone Black pawn or the b2/c2 pair; a false pair row therefore also requires that c2 does not
    // qualify.
    EXPECT_EQ(HasUnstoppableBlackPawn(b.get()), c.unstoppable) << c.what;
  }
}

TEST(UnstoppableBlackPawns, LeaveTheBoardAsItWas) {
  TRandomPositions positions(0xb1ac);
  for (int i = 0; i < 800; ++i) {
    TRootBoard b;
    const std::string fen = positions.Next(*b.get(), i % 2 == 0);
    const TChessboard before = *b.get();
    // The result is dropped, since only side effects on the board matter here.
    HasUnstoppableBlackPawn(b.get());
    // Squares 8 to 55 run from a2 to h7, the ranks where a pawn can stand.
    for (int s = 8; s < 56; ++s)
      if (b->m_ucSquares[s] == BLACK_PAWN) IsBlackPawnUnstoppable(b.get(), s);
    // Comparing raw bytes also catches a changed summary field, such as a king's checker, that a
    // comparison of the squares would miss.
    ASSERT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << fen;
  }
}

}  // namespace
