// The forcing material search: a knight fork that wins a rook by force, and
// the conditions that make the same line fail.

#include <gtest/gtest.h>

#include <cstring>

#include "candidate_test_support.h"
#include "candidates/material_gain_search.h"
#include "mate_hooks.h"

namespace {

using candtest::TFixture;
using matehooks::NotKnownHooks;

TEST(MaterialGainSearch, AForkWinsTheRookOnlyWithTheWholeLineAndNoBlackFigureLeft) {
  // Ng5-f7+ forks the d8 king and the h8 rook; after any king move Nxh8.
  // (The a2 pawn keeps the knight from being White's only man, which the
  // move maker's material rule treats apart.)
  const char* fork = "3k3r/8/8/6N1/8/8/P7/1K6 w";
  const struct {
    const char* what;
    const char* fen;
    int plies, target, gainSoFar;
    bool expected;
  } cases[] = {
      {"fork, then the rook", fork, 3, 5, 0, true},
      {"no time for the second move", fork, 1, 5, 0, false},
      {"more than the rook", fork, 3, 6, 0, false},
      {"a gain already made counts", fork, 3, 6, 1, true},
      // A Black bishop left on the board: the rook alone is not enough.
      {"Black keeps a figure", "3k3r/8/8/6N1/8/8/P7/bK6 w", 3, 5, 0, false},
      // The king on e7 already guards f7: no fork.
      {"the fork square guarded", "7r/4k3/8/6N1/8/8/P7/1K6 w", 3, 5, 0, false},
  };
  for (const auto& c : cases) {
    TFixture b(c.fen, 7, NotKnownHooks());
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    const TChessboard before = *b.get();
    EXPECT_EQ(CanWhiteGainMaterialWithin(b.get(), c.plies, c.target, c.gainSoFar), c.expected) << c.what;
    EXPECT_EQ(std::memcmp(before.m_ucSquares, b->m_ucSquares, 64), 0) << c.what;
  }
}

}  // namespace
