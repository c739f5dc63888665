#include "heuristics/sea_snake/extra_move_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/heuristics_key.h"
#include "board/move_generators.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/heuristics_layer_hooks.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

int CountOf(const TMove* moves, int n, const char* text) {
  const TMove m = movetest::ParseMove(text);
  return static_cast<int>(std::count_if(moves, moves + n, [&](const TMove& x) { return MovesEqual(x, m); }));
}

TEST(SeaSnakeFirstRankRook, AppendsTheRooksMovesOnce) {
  // The rook on a1 has seven moves up the a-file and three along the first
  // rank up to its own king.
  TRootBoard root("7k/8/8/8/8/8/8/R3K3 w", 9);
  ASSERT_TRUE(root.IsSetUp());
  TMove moves[MAX_MOVES];
  moves[0] = movetest::ParseMove("a1b1");
  const int n = sea_snake::AppendFirstRankRookMoves(root.get(), movetest::Sq("a1"), 1, moves);
  EXPECT_EQ(n, 10) << "a1-b1 was listed already";
  for (const char* m : {"a1b1", "a1d1", "a1a2", "a1a8"}) EXPECT_EQ(CountOf(moves, n, m), 1) << m;
  EXPECT_EQ(CountOf(moves, n, "e1f1"), 0) << "only the rook's moves";
  EXPECT_EQ(sea_snake::AppendFirstRankRookMoves(root.get(), movetest::Sq("e1"), 3, moves), 3) << "no rook there";
}

// A mate the probe reports is a mate by the rules alone, the pattern's
// switch is back on afterwards, and the probe misses no mate within seven
// plies of these light positions.
TEST(SeaSnakeShuttleProbe, AgreesWithTheBruteForceReference) {
  matepos::TMatePositionSource source(4411, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  UseHeuristicsLayerHooks(root.get());
  int mates = 0;
  for (int i = 0; i < 24; ++i) {
    const int plies = 3 + 2 * (i % 3);
    TChessboard* b = source.Next(root, plies);
    const std::string fen = matepos::Describe(b);
    b->m_uiSpecialHeuristics |= SH_SEASNAKE;
    b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
    const bool found = sea_snake::ProbePromotionShuttleMate(b);
    EXPECT_TRUE(b->m_uiSpecialHeuristics & SH_SEASNAKE) << fen;
    b->m_uiSpecialHeuristics &= ~SH_SEASNAKE;
    b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
    const bool reference = materef::WhiteMatesWithin(b, plies);
    EXPECT_EQ(found, reference) << fen << " #" << plies;
    mates += reference ? 1 : 0;
  }
  EXPECT_GT(mates, 0);
}

}  // namespace
