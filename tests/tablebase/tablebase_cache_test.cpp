// The in-memory cache: lookups by position ignore the fullmove number and
// nothing else, and entries handed out stay whole whatever happens to the
// cache afterwards.

#include "tablebase/tablebase_cache.h"

#include <gtest/gtest.h>

#include "tablebase_test_support.h"

namespace {

TTablebaseResult Answer(std::int16_t dtm) {
  TTablebaseResult r;
  r.m_cCategory = TB_WIN;
  r.m_shDtm = dtm;
  r.m_shCount = 0;
  return r;
}

TEST(TablebaseCache, LookupsIgnoreTheFullmoveNumberOnly) {
  TTablebaseCache cache;
  cache.Store("8/8/8/3k4/8/8/8/KQ6_w_-_-_0_64", Answer(17));
  cache.Store("8/8/8/8/8/2k5/8/KQ6_b_-_-_1_64", Answer(-16));
  ASSERT_NE(cache.FindByFen("8/8/8/3k4/8/8/8/KQ6_w_-_-_0_1"), nullptr);
  EXPECT_EQ(cache.FindByFen("8/8/8/3k4/8/8/8/KQ6_w_-_-_0_1")->m_shDtm, 17);
  EXPECT_EQ(cache.FindByFen("8/8/8/3k4/8/8/8/KQ6_w_-_-_0_64")->m_shDtm, 17);
  // Side to move and halfmove field count.
  EXPECT_EQ(cache.FindByFen("8/8/8/3k4/8/8/8/KQ6_b_-_-_0_1"), nullptr);
  EXPECT_EQ(cache.FindByFen("8/8/8/3k4/8/8/8/KQ6_w_-_-_1_1"), nullptr);
  // "_1_" is not a prefix of "_10_" for the lookup.
  EXPECT_EQ(cache.FindByFen("8/8/8/8/8/2k5/8/KQ6_b_-_-_10_64"), nullptr);
  EXPECT_NE(cache.FindByFen("8/8/8/8/8/2k5/8/KQ6_b_-_-_1_3"), nullptr);
  // No '_': nothing to cut, nothing found.
  EXPECT_EQ(cache.FindByFen("8/8/8/3k4/8/8/8/KQ6"), nullptr);
  EXPECT_EQ(cache.FindByFen(""), nullptr);
}

TEST(TablebaseCache, BoardLookupAndClear) {
  tbtest::TTestBoard board(tbtest::KQK_WHITE_WINS);
  TTablebaseCache cache;
  EXPECT_EQ(cache.FindTablebaseCacheEntry(board.Board()), nullptr);
  cache.Store(tbtest::QueryKey(board.Board()), Answer(17));
  const TTablebaseEntry held = cache.FindTablebaseCacheEntry(board.Board());
  ASSERT_NE(held, nullptr);
  // A store under the same key replaces the entry; what a reader holds
  // stays as it was, also after the cache is emptied.
  cache.Store(tbtest::QueryKey(board.Board()), Answer(19));
  EXPECT_EQ(cache.FindTablebaseCacheEntry(board.Board())->m_shDtm, 19);
  cache.ClearTablebaseCache();
  EXPECT_EQ(cache.Size(), 0u);
  EXPECT_EQ(cache.FindTablebaseCacheEntry(board.Board()), nullptr);
  EXPECT_EQ(held->m_shDtm, 17);
}

TEST(TablebaseCache, QueryKeyOfABoard) {
  tbtest::TTestBoard white(tbtest::KQK_WHITE_WINS);
  EXPECT_EQ(tbtest::QueryKey(white.Board()), "8/8/8/3k4/8/8/8/KQ6_w_-_-_0_64");
  tbtest::TTestBoard black(tbtest::KQK_BLACK_LOSES);
  EXPECT_EQ(tbtest::QueryKey(black.Board()), "8/8/8/8/8/2k5/8/KQ6_b_-_-_0_64");
}

}  // namespace
