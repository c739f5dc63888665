// The generic mate search node against the minimax reference: the same
// answer on random positions.

#include <gtest/gtest.h>

#include "mate_positions.h"
#include "mate_reference.h"
#include "reference_check.h"
#include "search/find_mate.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

// The node without special heuristics, as the pass without them runs it.
std::uint8_t SearchWithoutHeuristics(TChessboard* b) {
  const std::uint8_t mode = b->m_ucSearchMode;
  b->m_ucSearchMode = 2;
  const std::uint8_t result = FindMate(b, true);
  b->m_ucSearchMode = mode;
  return result;
}

bool NodeMates(TChessboard* b) {
  const std::uint8_t result = SearchWithoutHeuristics(b);
  // Without heuristics nothing is doubtful and nothing repeats this early.
  EXPECT_TRUE(result == NODE_MATE || result == NODE_NO_MATE) << int{result} << " " << matepos::Describe(b);
  return result == NODE_MATE;
}

bool ReferenceMates(TChessboard* b) { return materef::WhiteMatesWithin(b, b->m_usPliesLeft); }

TEST(FindMate, AgreesWithTheReferenceUpToTwoMoves) {
  const int mates = refcheck::Run({NodeMates, ReferenceMates, {1, 3, 3}, 600, 4242, {}});
  EXPECT_GT(mates, 600 / refcheck::kScale / 3);
}

TEST(FindMate, AgreesWithTheReferenceInThreeMoves) {
  const int mates = refcheck::Run({NodeMates, ReferenceMates, {5, 5, 5}, 300, 777, matepos::kLightMaterial});
  EXPECT_GT(mates, 300 / refcheck::kScale / 3);
}

}  // namespace
