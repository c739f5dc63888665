// The walk through the positions of a class's longest mate: forwards to the
// end, back to the start, and past positions that fail the required Black
// pawn squares.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "board/figure_codes.h"
#include "generated_classes.h"
#include "precalc/max_mate_indexes.h"
#include "precalc/max_mate_navigation.h"

namespace {

TEST(MaxMateNavigation, WalksForwardsAndBack) {
  ASSERT_TRUE(Generated("R").m_bSuccess);
  const TGlobalRegister& rook = *Generated("R").m_pRegister;
  std::set<std::uint64_t> all;
  ASSERT_EQ(FindMaxMateIndexes(rook, all, 2048), 16);
  const std::vector<std::uint64_t> order(all.begin(), all.end());
  ASSERT_GE(order.size(), 3u);
  TMaxMateNavigation walk;
  std::uint64_t skipped = 0;
  // Forwards: every position in index order, each a mate in 16, then the end.
  for (const std::uint64_t index : order) {
    const TMaxMateStep step = walk.Next(rook, {}, skipped);
    ASSERT_TRUE(step.m_bFound);
    EXPECT_EQ(step.m_nIndex, index);
    EXPECT_TRUE(step.m_Answer.MatesWithin(31));
    EXPECT_EQ(step.m_Answer.Moves(), 16);
    int kings = 0, rooks = 0;
    for (const std::uint8_t c : step.m_ucSquares) {
      kings += c == WHITE_KING || c == BLACK_KING;
      rooks += c == WHITE_ROOK;
    }
    EXPECT_EQ(kings, 2);
    EXPECT_EQ(rooks, 1);
  }
  EXPECT_FALSE(walk.Next(rook, {}, skipped).m_bFound);
  // Back from the end: the one before the last returned, down to the first.
  for (std::size_t k = order.size() - 1; k-- > 0;) {
    const TMaxMateStep step = walk.Previous(rook, {}, skipped);
    ASSERT_TRUE(step.m_bFound);
    EXPECT_EQ(step.m_nIndex, order[k]);
  }
  EXPECT_FALSE(walk.Previous(rook, {}, skipped).m_bFound);
  EXPECT_EQ(skipped, 0u);
  // The walk stays on the first position: forwards again is the second.
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(walk.Next(rook, {}, skipped).m_nIndex, order[1]);
  // A fresh backward walk starts with the last position.
  walk.Reset();
  EXPECT_EQ(walk.Previous(rook, {}, skipped).m_nIndex, order.back());
  // No king-and-rook position has a Black pawn on e4: all are passed over.
  walk.Reset();
  EXPECT_FALSE(walk.Next(rook, {28}, skipped).m_bFound);
  EXPECT_EQ(skipped, order.size());
}

}  // namespace
