// King routes over squares the other side does not attack, and the order
// in which one step's candidate squares are tried.

#include "predicates/king_route_searches.h"

#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(SortSquaresByDistance, ByKeyThenInTheGivenOrder) {
  TShortSquareList list{};
  for (const char* s : {"c6", "e6", "d5", "c3", "e3"}) list.Add(static_cast<std::uint8_t>(Sq(s)));
  SortSquaresByDistance(&list, Sq("e4"));
  // Keys to e4: e3 17, d5 18, e6 34, c3 35, c6 36.
  ASSERT_EQ(list.m_ucCount, 5);
  const int expected[] = {Sq("e3"), Sq("d5"), Sq("e6"), Sq("c3"), Sq("c6")};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list.m_ucSquares[i], expected[i]) << i;
}

struct TRouteScratch {
  std::uint8_t path[ROUTE_PATH_CAPACITY] = {};
  std::int8_t cache[64];
  std::int8_t memo[64];
  TRouteScratch() {
    std::memset(cache, -1, sizeof cache);
    std::memset(memo, -1, sizeof memo);
  }
};

TEST(SearchWhiteKingRoute, FromNextToTheTargetTheFirstCandidateNextToIt) {
  // The target e5 holds a White pawn. From d4 the candidates sorted by
  // their key to e5 start with d5 and e4 (17 both, d5 generated first).
  TRootBoard board("7k/8/8/4P3/3K4/8/8/8 w", 5);
  ASSERT_TRUE(board.IsSetUp());
  for (const bool withMemo : {false, true}) {
    TRouteScratch s;
    s.path[0] = static_cast<std::uint8_t>(Sq("d4"));
    const bool found =
        withMemo ? SearchWhiteKingRouteWithMemo(board.get(), 1, s.path, Sq("d4"), Sq("e5"), s.cache, s.memo) == 1
                 : SearchWhiteKingRoute(board.get(), 1, s.path, Sq("d4"), Sq("e5"), s.cache, s.memo);
    ASSERT_TRUE(found);
    EXPECT_EQ(s.path[1], Sq("d5"));
    EXPECT_EQ(s.path[2], Sq("e5"));
  }
}

TEST(SearchWhiteKingRoute, BlackGuardsCutTheWay) {
  // The Black rooks guard each other and hold the whole d-file: from b4
  // the king cannot get next to g4.
  TRootBoard board("3r3k/8/8/8/1K6/8/8/3r4 w", 5);
  ASSERT_TRUE(board.IsSetUp());
  TRouteScratch s;
  s.path[0] = static_cast<std::uint8_t>(Sq("b4"));
  EXPECT_FALSE(SearchWhiteKingRoute(board.get(), 1, s.path, Sq("b4"), Sq("g4"), s.cache, s.memo));
  // Without the rook it can.
  TRootBoard open("7k/8/8/8/1K6/8/8/8 w", 5);
  ASSERT_TRUE(open.IsSetUp());
  TRouteScratch t;
  t.path[0] = static_cast<std::uint8_t>(Sq("b4"));
  EXPECT_TRUE(SearchWhiteKingRoute(open.get(), 1, t.path, Sq("b4"), Sq("g4"), t.cache, t.memo));
}

TEST(GetBlackKingRouteLength, StepsToStandNextToTheTarget) {
  TRootBoard board("k7/8/8/8/8/8/8/7K b", 4);
  ASSERT_TRUE(board.IsSetUp());
  // a8-b8-c8-d8: three steps to stand next to e8.
  std::uint8_t path[ROUTE_PATH_CAPACITY] = {};
  EXPECT_EQ(GetBlackKingRouteLength(board.get(), Sq("a8"), Sq("e8"), path), 3);
  EXPECT_EQ(path[0], Sq("a8"));
  EXPECT_EQ(path[3], Sq("d8"));
  // Next to the target already: still one step.
  EXPECT_EQ(GetBlackKingRouteLength(board.get(), Sq("d8"), Sq("e8"), nullptr), 1);
  // A White rook on the c-file, guarded by its king, walls the king off.
  TRootBoard walled("k7/8/8/8/8/8/3K4/2R5 b", 4);
  ASSERT_TRUE(walled.IsSetUp());
  EXPECT_EQ(GetBlackKingRouteLength(walled.get(), Sq("a8"), Sq("e8"), nullptr), NO_ROUTE);
}

}  // namespace
