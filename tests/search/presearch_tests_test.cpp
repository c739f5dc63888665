#include <gtest/gtest.h>

#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "move_test_helpers.h"
#include "search/presearch_tests.h"

namespace {

using movetest::PlayLineByHand;
using movetest::TRootBoard;

// The child after the White move, with the heuristics set on the root.
TChessboard* After(TRootBoard& root, const char* fen, std::uint32_t heuristics, const char* move) {
  EXPECT_TRUE(root.Set(fen, 9)) << fen;
  root->m_uiSpecialHeuristics = heuristics;
  return PlayLineByHand(root.get(), {move});
}

TEST(IsWhiteMoveDoubtfulBeforeSearch, NoHeuristicsNoDoubt) {
  TRootBoard root;
  EXPECT_FALSE(IsWhiteMoveDoubtfulBeforeSearch(After(root, "7k/8/8/8/8/8/1p6/R3K1b1 w", 0, "a1a4")));
}

TEST(IsWhiteMoveDoubtfulBeforeSearch, SweepingRookMustNotLeaveAPawnBehind) {
  TRootBoard root;
  // Quiet a1-a4 outside a probe, no check, a Black pawn on the second rank.
  EXPECT_TRUE(IsWhiteMoveDoubtfulBeforeSearch(After(root, "7k/8/8/8/8/8/1p6/R3K1b1 w", SH_SWEEPINGWHITEROOK, "a1a4")));
  // Without the pawn the rook may go.
  EXPECT_FALSE(IsWhiteMoveDoubtfulBeforeSearch(After(root, "7k/8/8/8/8/8/8/R3K1b1 w", SH_SWEEPINGWHITEROOK, "a1a4")));
  // Black has no piece while White has one: the rule does not apply.
  EXPECT_FALSE(IsWhiteMoveDoubtfulBeforeSearch(After(root, "7k/8/8/8/8/8/1p6/R3K3 w", SH_SWEEPINGWHITEROOK, "a1a4")));
}

TEST(IsWhiteMoveDoubtfulBeforeSearch, SafeCaptureOfAPieceSwitchesTheSweepingRookOff) {
  TRootBoard root;
  // Nxe5 takes a rook; Black keeps its bishop; the knight is safe; the king
  // has a flight square.
  TChessboard* child = After(root, "7k/8/8/4r3/8/3N4/b7/4K3 w", SH_SWEEPINGWHITEROOK, "d3e5");
  EXPECT_FALSE(IsWhiteMoveDoubtfulBeforeSearch(child));
  EXPECT_EQ(child->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK, 0u);
  // The rook was Black's last piece: the test is skipped, the bit stays.
  child = After(root, "7k/8/8/4r3/8/3N4/8/4K3 w", SH_SWEEPINGWHITEROOK, "d3e5");
  EXPECT_FALSE(IsWhiteMoveDoubtfulBeforeSearch(child));
  EXPECT_NE(child->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK, 0u);
}

TEST(IsWhiteMoveDoubtfulBeforeSearch, StrictSurroundedKing) {
  TRootBoard root;
  // The Black king on e5 keeps three free squares off the edge.
  TChessboard* child = After(root, "8/8/8/4k3/8/8/8/Q3K3 w", SH_ASSERTBLACKKINGSURROUNDED, "a1a2");
  WritableHeuristicSettings(child->m_pSearchContext->m_State.m_Plain).m_bAssertSurroundedStrict = true;
  EXPECT_TRUE(IsWhiteMoveDoubtfulBeforeSearch(child));
  WritableHeuristicSettings(child->m_pSearchContext->m_State.m_Plain).m_bAssertSurroundedStrict = false;
}

TEST(IsWhiteMoveDoubtfulBeforeSearch, DoubleCheckPassesTheSurroundedTest) {
  TRootBoard root;
  // Nf6 uncovers the rook on e1 and checks: a double check.
  TChessboard* child = After(root, "4k3/8/8/8/4N3/8/8/3KR3 w", SH_ASSERTBLACKKINGSURROUNDED, "e4f6");
  ASSERT_EQ(child->m_cBlackKingChecker, CHECKER_DOUBLE);
  WritableHeuristicSettings(child->m_pSearchContext->m_State.m_Plain).m_bAssertSurroundedStrict = false;
  EXPECT_FALSE(IsWhiteMoveDoubtfulBeforeSearch(child));
}

TEST(IsWhiteMoveDoubtfulBeforeSearch, BishopKeepsTheKingsDiagonal) {
  TRootBoard root;
  const std::uint32_t sh = SH_KEEPKINGONTHEEDGE | SH_DONTLEAVEMAINDIAGONAL;
  TChessboard* along = After(root, "7k/8/8/8/3B4/8/8/K7 w", sh, "d4e5");
  WritableHeuristicSettings(along->m_pSearchContext->m_State.m_Plain).m_bDontLetKingMoveStrict = true;
  EXPECT_FALSE(IsWhiteMoveDoubtfulBeforeSearch(along));
  TChessboard* off = After(root, "7k/8/8/8/3B4/8/8/K7 w", sh, "d4c5");
  WritableHeuristicSettings(off->m_pSearchContext->m_State.m_Plain).m_bDontLetKingMoveStrict = true;
  EXPECT_TRUE(IsWhiteMoveDoubtfulBeforeSearch(off));
}

}  // namespace
