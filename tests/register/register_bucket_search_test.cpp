// The lower bound of a sorted bucket and the lookup of a slot against plain
// references: many random boards that agree on most squares, as the
// positions of one search do.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "register/register_buckets.h"
#include "register/register_combined_map.h"
#include "register/temporary_register_hash.h"

namespace {

using TBoardBytes = std::array<TFigureCode, 64>;

// Bytes above 0x7F in a word's top square make the word negative, so the
// signed order of the words is exercised too.
constexpr std::array<TFigureCode, 6> kBucketSearchCodes = {0x00, 0x01, 0x07, 0x7F, 0x80, 0xFE};

// Redraws one to three squares. A square may be hit twice or get the code it already had, so the
// result can equal the base, and duplicates among the variants are to be expected.
TBoardBytes BucketSearchVariant(const TBoardBytes& base, std::mt19937& random) {
  TBoardBytes board = base;
  const int changes = 1 + static_cast<int>(random() % 3);
  for (int i = 0; i < changes; ++i) board[random() % 64] = kBucketSearchCodes[random() % kBucketSearchCodes.size()];
  return board;
}

TBoardBytes BucketSearchBase(std::mt19937& random) {
  TBoardBytes board{};
  for (TFigureCode& square : board) square = kBucketSearchCodes[random() % kBucketSearchCodes.size()];
  return board;
}

// Only the board is filled in; the other fields stay zero, as the search goes by the board alone.
TTemporaryRegisterItem BucketSearchItem(const TBoardBytes& board) {
  TTemporaryRegisterItem item{};
  std::memcpy(item.m_Board.m_ucSquares, board.data(), board.size());
  return item;
}

TEST(SortedBucketSearch, AgreesWithAPlainLowerBoundInBoardOrder) {
  // A fixed seed makes each run draw the same boards, so the round number in a failure message is
  // enough to find the case again.
  std::mt19937 random(20251230);
  for (int round = 0; round < 300; ++round) {
    const TBoardBytes base = BucketSearchBase(random);
    // The count runs from 0 to 199, so empty buckets, where first equals end, are covered too.
    const std::size_t count = random() % 200;
    std::vector<TTemporaryRegisterItem> items;
    for (std::size_t i = 0; i < count; ++i) items.push_back(BucketSearchItem(BucketSearchVariant(base, random)));
    const auto before = [](const TTemporaryRegisterItem& a, const TTemporaryRegisterItem& b) {
      return a.m_Board < b.m_Board;
    };
    std::sort(items.begin(), items.end(), before);
    // std::unique drops only neighbouring duplicates, so it has to come after the sort.
    items.erase(std::unique(items.begin(), items.end(),
                            [](const TTemporaryRegisterItem& a, const TTemporaryRegisterItem& b) {
                              return a.m_Board == b.m_Board;
                            }),
                items.end());
    const TTemporaryRegisterItem* first = items.data();
    const TTemporaryRegisterItem* end = items.data() + items.size();
    std::vector<TBoardBytes> queries;
    for (const TTemporaryRegisterItem& item : items) {
      TBoardBytes board;
      std::memcpy(board.data(), item.m_Board.m_ucSquares, board.size());
      queries.push_back(board);
    }
    // The stored boards above are sure hits. These come from the same base and are often absent,
    // so they differ from the stored ones in a few squares and test the places between items and
    // at both ends.
    for (int i = 0; i < 100; ++i) queries.push_back(BucketSearchVariant(base, random));
    for (const TBoardBytes& board : queries) {
      const TTemporaryRegisterItem probe = BucketSearchItem(board);
      const TTemporaryRegisterItem* expected = std::lower_bound(first, end, probe, before);
      // Offsets are compared, so a query greater than all items must give the bucket's size, and a
      // failure prints the two indexes.
      ASSERT_EQ(FindInSortedBucket(first, end, board.data()) - first, expected - first) << "round " << round;
    }
  }
}

// Inline and sorted slots together (4 slots, hundreds of boards) answer as a
// plain map of the same stores, after every store.
TEST(SortedBucketSearch, SlotLookupsAgreeWithAPlainMap) {
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    TRegisterCombinedMap table;
    ASSERT_TRUE(table.AllocateSlotArray(4));
    std::map<TBoardBytes, std::uint32_t> reference;
    const TBoardBytes base = BucketSearchBase(random);
    std::vector<TBoardBytes> seen;
    for (int step = 0; step < 600; ++step) {
      // About a quarter of the steps take a board stored before, so that stores replace earlier
      // results and lookups have something to find.
      const bool again = !seen.empty() && random() % 4 == 0;
      const TBoardBytes board = again ? seen[random() % seen.size()] : BucketSearchVariant(base, random);
      const std::uint32_t index = table.SlotIndexOf(TemporaryRegisterHash(board.data()));
      // About half of the steps store; the others only look up, which also tests boards that were
      // never stored.
      if (random() % 2 == 0) {
        const std::uint32_t result = static_cast<std::uint32_t>(random());
        // The item is placed while the slot is locked. The reference map gets the same result, and
        // there too a second store of a board replaces the first.
        table.LockSlot(index);
        table.PlaceItem(index, board.data(), result);
        table.UnlockSlot(index);
        reference[board] = result;
        seen.push_back(board);
      }
      const auto expected = reference.find(board);
      // Locking returns the slot's word, and the search works on that word. The test has a single
      // thread, so no store comes between the unlock and the reads of the found item below.
      const std::uint64_t word = table.LockSlot(index);
      const TTemporaryRegisterItem* found = TRegisterCombinedMap::FindItem(word, board.data());
      table.UnlockSlot(index);
      ASSERT_EQ(found != nullptr, expected != reference.end()) << "round " << round << ", step " << step;
      if (found != nullptr) {
        EXPECT_TRUE(std::memcmp(found->m_Board.m_ucSquares, board.data(), board.size()) == 0);
        EXPECT_EQ(found->ResultWord(), expected->second);
      }
    }
    // A board stored twice must count once, as it does in the map.
    EXPECT_EQ(table.CountItems(), reference.size());
    // Makes sure the round reached the sorted form. With about 300 stores spread over 4 slots at
    // least one slot should have; otherwise only inline buckets would have been tested.
    bool anySorted = false;
    for (std::uint32_t index = 0; index < 4; ++index)
      anySorted |= TRegisterCombinedMap::IsSorted(table.PeekSlot(index));
    EXPECT_TRUE(anySorted);
  }
}

}  // namespace
