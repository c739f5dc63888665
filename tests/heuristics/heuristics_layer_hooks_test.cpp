#include <gtest/gtest.h>

#include "board/heuristics_key.h"
#include "board/search_hooks.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/heuristics_layer_hooks.h"
#include "move_test_helpers.h"
#include "search/relaxation.h"

namespace {

using movetest::TRootBoard;

// The root's queen-and-bishop relaxation before the forced-mate root of a
// root move: the heuristics layer's table relaxes the strict edge
// heuristic, a context with the kernel's table leaves it alone.
TEST(HeuristicsLayerHooks, RootRelaxesTheEdgeForQueenAndBishop) {
  for (const bool installed : {true, false}) {
    TRootBoard b("7k/8/8/8/8/8/8/2BQK3 w");
    ASSERT_TRUE(b.IsSetUp());
    if (installed)
      UseHeuristicsLayerHooks(b.get());
    else
      b->m_pSearchContext->m_Hooks.m_pRelaxation = &RelaxationNotInstalled();
    WritableHeuristicSettings(StateOf(b.get())).m_bDontLetKingMoveStrict = true;
    b->m_uiSpecialHeuristics = SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE;
    b->m_iHeuristicsKey = ComputeHeuristicsKey(b.get());
    TRelaxation(b.get()).RelaxEdgeForQueenAndBishop();
    EXPECT_EQ(b->m_uiSpecialHeuristics,
              installed ? SH_ASSERTBLACKKINGSURROUNDED | SH_FINDFORCEDMATE : SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE)
        << installed;
    EXPECT_EQ(b->m_iHeuristicsKey, ComputeHeuristicsKey(b.get())) << installed;
  }
}

}  // namespace
