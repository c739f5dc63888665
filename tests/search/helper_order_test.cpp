// The helpers' starting points: each rank starts the replies elsewhere, the
// points spread over the list as the ranks grow, and a reordered list keeps
// every reply exactly once.

#include "search/helper_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

TEST(HelperOrder, RanksStartAtSpreadPoints) {
  struct TCase {
    int count;
    std::uint8_t rank;
    int start;
  };
  const TCase cases[] = {
      {16, 0, 0}, {16, 1, 8},  {16, 2, 4}, {16, 3, 12}, {16, 4, 2}, {16, 5, 10},
      {16, 6, 6}, {16, 7, 14}, {1, 1, 0},  {0, 3, 0},   {3, 1, 1},  {40, 15, 37},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(HelperStart(c.count, c.rank), c.start) << c.count << " moves, rank " << int{c.rank};
  // The first seven helpers on a list of eight replies start at seven different replies.
  std::set<int> starts;
  for (std::uint8_t rank = 1; rank < 8; ++rank) starts.insert(HelperStart(8, rank));
  EXPECT_EQ(starts.size(), 7u);
  EXPECT_EQ(starts.count(0), 0u);
}

TEST(HelperOrder, AReorderedListKeepsEveryReplyOnceAndWrapsAround) {
  for (const int count : {1, 2, 7, 30}) {
    for (const std::uint8_t rank : {0, 1, 2, 3, 9}) {
      std::vector<TMove> list;
      for (int i = 0; i < count; ++i) list.push_back(MakeMove(i, i + 1));
      OrderForHelper(list.data(), count, rank);
      const int start = HelperStart(count, rank);
      for (int i = 0; i < count; ++i)
        EXPECT_EQ(list[i].m_ucFrom, (start + i) % count) << count << " moves, rank " << int{rank} << ", place " << i;
    }
  }
}

}  // namespace
