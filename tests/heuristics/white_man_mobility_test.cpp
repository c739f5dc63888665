// Whether a White man may move: a man under a Black pawn that a walled-in
// figure or a kept-blocked man holds stays put; otherwise the king needs a
// flight and any other man a legal move.

#include "heuristics/choice/white_man_mobility.h"

#include <gtest/gtest.h>

#include <cstring>

#include "board/search_hooks.h"
#include "board/special_heuristic_bits.h"
#include "board/trapped_white_figures.h"
#include "move_test_helpers.h"
#include "test_positions.h"

namespace {

using movetest::Sq;

TEST(WhiteManMobility, ByThePawnInFrontAndTheMansOwnMoves) {
  struct TCase {
    const char* fen;
    const char* square;
    const char* kept;  // a kept-blocked man under SH_DONTLETFIGUREUNBLOCK, or null
    bool expected;
    const char* why;
  };
  const TCase rows[] = {
      {"7k/8/8/8/8/8/8/R6K w", "a1", nullptr, true, "a free rook"},
      {"7k/8/8/8/4p3/4P3/8/7K w", "e3", nullptr, false, "a pawn blocked by a pawn has no move"},
      {"1r5k/8/8/8/8/8/7r/K7 w", "a1", nullptr, false, "a king without a flight"},
      {"7k/8/8/8/8/8/8/K7 w", "a1", nullptr, true, "a king with flights"},
      {"7k/8/p1p5/1b6/p1p5/2B5/8/7K w", "c3", nullptr, false, "c4 is held by a bishop ringed by its own pawns"},
      {"7k/8/p7/1b6/p1p5/2B5/8/7K w", "c3", nullptr, true, "the bishop's ring is open at c6"},
      {"7k/8/8/5n2/3p4/3N4/8/7K w", "d3", "f5", false, "a kept-blocked knight guards d4"},
      {"7k/8/8/5n2/3p4/3N4/8/7K w", "d3", nullptr, true, "without the heuristic the knight is free"},
      {"7k/8/8/3n4/3p4/3N4/8/7K w", "d3", "d5", true, "the kept knight on d5 does not guard d4"},
  };
  for (const auto& row : rows) {
    movetest::TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    if (row.kept != nullptr) {
      root->m_uiSpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
      root->m_ucKeptBlockedSquares[0] = static_cast<std::uint8_t>(Sq(row.kept));
    }
    const int s = Sq(row.square);
    EXPECT_EQ(CanWhiteManOnSquareMove(root.get(), FileOf(s), RankOf(s)), row.expected) << row.fen << ": " << row.why;
  }
}

// The board's trapped-figure tests reach the rule through the installed
// table.
TEST(WhiteManMobility, TheBoardsTestsAskTheInstalledRule) {
  movetest::TRootBoard root("7k/8/8/8/4p3/4P3/8/7K w");
  ASSERT_TRUE(root.IsSetUp());
  EXPECT_FALSE(HeuristicChoiceHooks(root.get()).CanWhiteManOnSquareMove(root.get(), 4, 2));
  EXPECT_TRUE(HeuristicChoiceStandIns().CanWhiteManOnSquareMove(root.get(), 4, 2));
}

}  // namespace
