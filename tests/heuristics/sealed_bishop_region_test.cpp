// One-colour play: a lone Black bishop sealed behind its own blocked pawns,
// and the few-men choice that then keeps White out of its region.

#include "heuristics/choice/sealed_bishop_region.h"

#include <gtest/gtest.h>

#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/choice/few_men_choice.h"
#include "heuristics/common/heuristic_parameters.h"
#include "move_test_helpers.h"
#include "search/search_layer_hooks.h"

namespace {

// Black pawns b5 d5 f5 h5 blocked by White pawns; the bishop on d7 walks
// the dark-square region of ranks 6 to 8.
constexpr const char* kSealed = "8/3b4/8/1p1p1p1p/1P1P1P1P/8/k7/6K1 w";

TEST(SealedBishopRegion, TheBishopAndItsWalls) {
  struct TCase {
    const char* fen;
    bool sealed;
    const char* why;
  };
  const TCase rows[] = {
      {kSealed, true, "four blocked pawns close the region"},
      {"8/3b4/8/1p1p1p1p/1P1P3P/8/k7/6K1 w", false, "the f5 pawn is not blocked"},
      {"N7/3b4/8/1p1p1p1p/1P1P1P1P/8/k7/6K1 w", false, "a White knight inside the region"},
      {"2N5/3b4/8/1p1p1p1p/1P1P1P1P/8/k7/6K1 w", false, "a diagonal ends on a White man"},
      {"5b2/4p1p1/4P1P1/8/8/8/k7/6K1 w", false, "fewer than three empty squares on its diagonals"},
  };
  for (const auto& row : rows) {
    movetest::TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    TSealingPawns pawns;
    TSealedRegion region;
    EXPECT_EQ(IsBlackBishopSealedIn(root.get(), pawns, region), row.sealed) << row.fen << ": " << row.why;
    if (row.sealed) {
      EXPECT_EQ(pawns.m_ucCount, 4) << row.fen;
      EXPECT_EQ(region.m_ucCount, 12) << row.fen;
      EXPECT_EQ(region.m_ucSquares[0], movetest::Sq("d7"));
    }
  }
}

TEST(SealedBishopRegion, TheFewMenChoiceSetsOneColourPlay) {
  movetest::TRootBoard root(kSealed, 15);
  ASSERT_TRUE(root.IsSetUp());
  UseSearchLayerHooks(root.get());
  HeuristicParameters(StateOf(root.get())) = THeuristicParameters{};
  THeuristicTrialCache cache;
  root->m_uiSpecialHeuristics = 0;
  SelectSpecialHeuristicsForFewMen(root.get(), true, false, &cache);
  EXPECT_NE(root->m_uiSpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE, 0u);
  EXPECT_EQ(root->m_ucPlayFlags & PF_SPECIAL_RULES, 3);
  const TRootState& lists = StateOf(root.get()).m_Root;
  EXPECT_EQ(lists.m_ucForbiddenTargetCount, 4);
  EXPECT_EQ(lists.m_ucForbiddenPathCount, 12);
  // Unsealed: no play mode.
  movetest::TRootBoard open("8/3b4/8/1p1p1p1p/1P1P3P/8/k7/6K1 w", 15);
  UseSearchLayerHooks(open.get());
  HeuristicParameters(StateOf(open.get())) = THeuristicParameters{};
  open->m_uiSpecialHeuristics = 0;
  SelectSpecialHeuristicsForFewMen(open.get(), true, false, &cache);
  EXPECT_EQ(open->m_ucPlayFlags & PF_SPECIAL_RULES, 0);
}

}  // namespace
