/*
 * Pins down how match candidates are kept: LZ4BucketOf maps a four-byte value to a bucket, Enter
 * appends a position there after cutting a full bucket, and PruneMatchTable drops positions too
 * far back. Buckets hold positions in the order entered, so the newest is last.
 */
#include <gtest/gtest.h>

#include "precalc/lz4_match_table.h"

namespace {

TEST(MatchTable, BucketOfMixesTheHighBitsIn) {
  EXPECT_EQ(LZ4BucketOf(0x00000000u), 0u);
  EXPECT_EQ(LZ4BucketOf(0x00001234u), 0x1234u);
  EXPECT_EQ(LZ4BucketOf(0x00008000u), 0x8001u);  // bit 15 also lands on bit 0
  EXPECT_EQ(LZ4BucketOf(0xFFFF0000u), 0xFFFEu);  // (v >> 15) & 0xFFFF = 0xFFFE
  EXPECT_EQ(LZ4BucketOf(0x61616161u), (0x61616161u ^ (0x61616161u >> 15)) & 0xFFFF);
}

TEST(MatchTable, FullBucketIsCutToItsNewestEntries) {
  for (const TLZ4MatchLimits& limits : {LZ4_PLAIN_LIMITS, LZ4_EXTENDED_LIMITS}) {
    TLZ4MatchTable table(limits);
    const std::uint32_t bytes = 0x41424344;
    for (std::uint64_t p = 0; p < limits.m_nBucketCap; ++p) table.Enter(p, bytes);
    const auto& bucket = table.m_Buckets[LZ4BucketOf(bytes)];
    ASSERT_EQ(bucket.size(), limits.m_nBucketCap);  // cut only before the next append
    table.Enter(limits.m_nBucketCap, bytes);
    ASSERT_EQ(bucket.size(), limits.m_nBucketKept + 1);
    // Positions 0 to cap - 1 were in the bucket, so the oldest one kept is cap minus kept.
    EXPECT_EQ(bucket.front(), limits.m_nBucketCap - limits.m_nBucketKept);
    EXPECT_EQ(bucket.back(), limits.m_nBucketCap);
  }
}

TEST(MatchTable, PruningDropsEntriesAWindowOrMoreBehind) {
  TLZ4MatchTable table(LZ4_PLAIN_LIMITS);
  const std::uint64_t window = LZ4_PLAIN_LIMITS.m_nWindow;
  for (std::uint64_t p : {std::uint64_t{0}, std::uint64_t{9}, std::uint64_t{10}, std::uint64_t{11}})
    table.Enter(p, 0x11111111);
  table.Enter(5, 0x22222222);
  // Seen from window + 10, position 10 is exactly a window behind and goes; 11 is one byte nearer
  // and stays.
  PruneMatchTable(table, window + 10, window);
  EXPECT_EQ(table.m_Buckets[LZ4BucketOf(0x11111111)], (std::vector<std::uint64_t>{11}));
  EXPECT_TRUE(table.m_Buckets[LZ4BucketOf(0x22222222)].empty());
  // In unsigned arithmetic 3 - window would wrap to a huge limit and drop position 11 too.
  PruneMatchTable(table, 3, window);  // before a full window: nothing to drop
  EXPECT_EQ(table.m_Buckets[LZ4BucketOf(0x11111111)].size(), 1u);
}

}  // namespace
