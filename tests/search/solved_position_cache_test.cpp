// The solved-position costs as the search reads them: a known cost is
// counted once in the node count, an unknown one changes nothing, and a
// look-up never adds an entry.

#include <gtest/gtest.h>

#include <cstdint>

#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "problem/heuristic_snapshot.h"
#include "search/solved_position_cache.h"

namespace {

using movetest::TRootBoard;

TEST(LookupProblemPositionCache, CountsAKnownCostInTheNodeCountOnly) {
  TChessProblem problem;
  TRootBoard root("k7/8/8/8/8/8/8/KN6 w", 5);
  ASSERT_TRUE(root.IsSetUp());
  RecordSolvedPositionCost(&problem, 5, root.get(), 0x5, 7, 40);
  problem.m_nNodeCount.store(100);
  problem.m_nNodeCount2.store(9);
  EXPECT_TRUE(LookupProblemPositionCache(&problem, root.get(), 0x5, 7));
  EXPECT_EQ(problem.m_nNodeCount.load(), 140u);
  EXPECT_EQ(problem.m_nNodeCount2.load(), 9u);
  // Found again: counted again, as if searched again.
  EXPECT_TRUE(LookupProblemPositionCache(&problem, root.get(), 0x5, 7));
  EXPECT_EQ(problem.m_nNodeCount.load(), 180u);
}

TEST(LookupProblemPositionCache, AnUnknownCostChangesNothing) {
  TChessProblem problem;
  TRootBoard root("k7/8/8/8/8/8/8/KN6 w", 5);
  TRootBoard other("k7/8/8/8/8/8/8/K1N5 w", 5);
  ASSERT_TRUE(root.IsSetUp() && other.IsSetUp());
  RecordSolvedPositionCost(&problem, 5, root.get(), 0x5, 7, 40);
  struct TMiss {
    const char* name;
    const TChessboard* board;
    std::uint32_t shWord;
    std::int32_t key;
  };
  const TMiss misses[] = {
      {"another heuristics key", root.get(), 0x5, 8},
      {"another SH word", root.get(), 0x4, 7},
      {"another position", other.get(), 0x5, 7},
  };
  problem.m_nNodeCount.store(100);
  for (const TMiss& m : misses) {
    EXPECT_FALSE(LookupProblemPositionCache(&problem, m.board, m.shWord, m.key)) << m.name;
    EXPECT_EQ(problem.m_nNodeCount.load(), 100u) << m.name;
  }
  // A look-up never adds an entry, not even an empty pair.
  EXPECT_EQ(problem.m_pSolveState->m_mapSolvedPositionCosts.PairCount(), 1u);
  EXPECT_EQ(problem.m_pSolveState->m_mapSolvedPositionCosts.PositionCount(), 1u);
  EXPECT_FALSE(LookupProblemPositionCache(nullptr, root.get(), 0x5, 7));
}

// Applied, a known cost counts in the proof count too; a miss counts
// nowhere and adds nothing.
TEST(ApplySolvedPositionCost, CountsAKnownCostInBothCounts) {
  TChessProblem problem;
  TRootBoard root("k7/8/8/8/8/8/8/KN6 w", 5);
  ASSERT_TRUE(root.IsSetUp());
  RecordSolvedPositionCost(&problem, 5, root.get(), 0x5, 7, 40);
  problem.m_nNodeCount.store(100);
  problem.m_nNodeCount2.store(9);
  EXPECT_TRUE(ApplySolvedPositionCost(&problem, root.get(), 0x5, 7));
  EXPECT_EQ(problem.m_nNodeCount.load(), 140u);
  EXPECT_EQ(problem.m_nNodeCount2.load(), 49u);
  EXPECT_FALSE(ApplySolvedPositionCost(&problem, root.get(), 0x5, 8));
  EXPECT_FALSE(ApplySolvedPositionCost(&problem, root.get(), 0x4, 7));
  EXPECT_EQ(problem.m_nNodeCount.load(), 140u);
  EXPECT_EQ(problem.m_nNodeCount2.load(), 49u);
  EXPECT_EQ(problem.m_pSolveState->m_mapSolvedPositionCosts.PairCount(), 1u);
  EXPECT_FALSE(ApplySolvedPositionCost(nullptr, root.get(), 0x5, 7));
}

}  // namespace
