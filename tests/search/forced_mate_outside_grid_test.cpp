// The forced-mate searches of the candidate evaluation: where their
// quicker-mate probe covers every ply left, and at limits of two moves,
// their answer is the minimax reference's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "reference_check.h"
#include "search/forced_mate_outside_grid.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

// Limit 6 (11 plies) on boards of at most 7 plies: the probe runs at every
// ply left. Limit 2 (3 plies): the mate-in-one and mate-in-two tests.
TEST(FindForcedMateOutsideGrid, CoveredPliesAgreeWithTheReference) {
  matepos::TMatePositionSource source(6060, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  for (int i = 0; i < 300 / refcheck::kScale; ++i) {
    TChessboard* b = source.Next(root, 1 + 2 * (i % 4));
    b->m_ucSearchMode = 2;
    const TChessboard before = *b;
    const int left = b->m_usPliesLeft;
    const bool within = materef::WhiteMatesWithin(b, left);
    ASSERT_EQ(FindForcedMateOutsideGrid<2>(b, 6) == 1, within) << matepos::Describe(b) << ", plies " << left;
    ASSERT_EQ(FindForcedMateOutsideGrid<3>(b, 6) == 1, within) << matepos::Describe(b) << ", plies " << left;
    const bool inTwo = left <= 3 ? within : materef::WhiteMatesWithin(b, 3);
    ASSERT_EQ(FindForcedMateOutsideGrid<2>(b, 2) == 1, inTwo) << matepos::Describe(b) << ", plies " << left;
    ASSERT_EQ(std::memcmp(&before, b, sizeof before), 0) << matepos::Describe(b);
  }
}

}  // namespace
