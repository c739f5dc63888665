#include <gtest/gtest.h>

#include <set>

#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "search/square_probe_map.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// A fake king-walk probe: success with a candidate square (pending) on the
// squares of g_Pending, an inconclusive no on g_Inconclusive, else no.
std::set<int> g_Pending, g_Inconclusive;
int g_Candidate = 0;

std::uint8_t FakeProbe(TChessboard* /*board*/, int file, int rank, std::uint8_t* /*tracked*/,
                       TProbeCandidates* candidates, bool* inconclusive) {
  const int s = SquareAt(file, rank);
  if (g_Pending.count(s)) {
    candidates->Add(static_cast<std::uint8_t>(g_Candidate));
    return 1;
  }
  *inconclusive = g_Inconclusive.count(s) != 0;
  return 0;
}

class SquareProbeMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Board.Set("7k/8/8/8/8/8/8/K7 w", 11));
    m_Board->m_pProblem = &m_Problem;
    g_Pending.clear();
    g_Inconclusive.clear();
  }
  void TearDown() override { m_Board->m_pProblem = nullptr; }

  TChessProblem m_Problem;
  TRootBoard m_Board;
};

TEST_F(SquareProbeMapTest, WithoutATargetEveryPendingSquareResolves) {
  g_Pending = {Sq("c3"), Sq("d4")};
  g_Candidate = Sq("e5");
  g_Inconclusive = {Sq("f6")};
  std::uint8_t tracked[6] = {NO_SQUARE, NO_SQUARE, NO_SQUARE, NO_SQUARE, 0, 0};
  TSquareProbeMapRecord record;
  TResolvedProbeSquares resolved;
  BuildSquareProbeMapWith(FakeProbe, false, m_Board.get(), &record, tracked, &resolved);
  EXPECT_EQ(record.m_cMap[Sq("c3")], 1);
  EXPECT_EQ(record.m_cMap[Sq("d4")], 1);
  EXPECT_EQ(record.m_cMap[Sq("f6")], -1);
  EXPECT_EQ(record.m_cMap[Sq("a2")], 0);
  EXPECT_EQ(resolved.size(), 2u);
}

TEST_F(SquareProbeMapTest, APendingSquareResolvesByARouteToTheTarget) {
  // The target is a8: c3's candidate d4 has no route over the map to it
  // (no square between is allowed), so c3 stays 0.
  g_Pending = {Sq("c3")};
  g_Candidate = Sq("d4");
  std::uint8_t tracked[6] = {NO_SQUARE, NO_SQUARE, static_cast<std::uint8_t>(Sq("a8")), NO_SQUARE, 0, 0};
  TSquareProbeMapRecord record;
  TResolvedProbeSquares resolved;
  BuildSquareProbeMapWith(FakeProbe, false, m_Board.get(), &record, tracked, &resolved);
  EXPECT_EQ(record.m_cMap[Sq("a8")], 1);
  EXPECT_EQ(record.m_cMap[Sq("c3")], 0);
  EXPECT_TRUE(resolved.empty());
  // A candidate next to the target has its route: resolved.
  g_Candidate = Sq("b7");
  m_Problem.m_mapSquareProbes->clear();
  BuildSquareProbeMapWith(FakeProbe, false, m_Board.get(), &record, tracked, &resolved);
  EXPECT_EQ(record.m_cMap[Sq("c3")], 1);
  EXPECT_EQ(resolved.count(static_cast<std::uint8_t>(Sq("c3"))), 1u);
}

TEST_F(SquareProbeMapTest, TheWhiteKingIsLeftOutOfTheKey) {
  TRootBoard other("7k/8/8/8/8/8/8/1K6 w", 11);
  ASSERT_TRUE(other.IsSetUp());
  EXPECT_EQ(MakeSquareProbeKey(m_Board.get(), NO_SQUARE, NO_SQUARE),
            MakeSquareProbeKey(other.get(), NO_SQUARE, NO_SQUARE));
  // One entry serves both; the king squares grow as they are looked up.
  const std::int8_t map[64] = {};
  StoreSquareProbeMapInCache(*m_Problem.m_mapSquareProbes, m_Board.get(), map, NO_SQUARE, NO_SQUARE, NO_SQUARE, {},
                             TProbeStore::kKeeping);
  other->m_pProblem = &m_Problem;
  auto entry = FindSquareProbeMapInCache(*m_Problem.m_mapSquareProbes, other.get(), NO_SQUARE, NO_SQUARE);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(m_Problem.m_mapSquareProbes->size(), 1u);
  EXPECT_EQ(entry->m_ucKingSquareCount, 2);
  other->m_pProblem = nullptr;
}

TEST_F(SquareProbeMapTest, RoutesLeadTheKingOverTheMapToTheTarget) {
  // King on a1; the map opens a2, a3, a4 and b3; the target is a5.
  std::int8_t map[64] = {};
  for (const char* square : {"a2", "a3", "a4", "b3"}) map[Sq(square)] = 1;
  StoreSquareProbeMapInCache(*m_Problem.m_mapSquareProbes, m_Board.get(), map, NO_SQUARE, NO_SQUARE,
                             static_cast<std::uint8_t>(Sq("a5")), {}, TProbeStore::kReplacing);
  ASSERT_EQ(m_Problem.m_mapSquareProbes->size(), 1u);
  const TSquareProbeMap& entry = *m_Problem.m_mapSquareProbes->begin()->second;
  std::set<int> kingSquares(entry.m_ucKingSquares, entry.m_ucKingSquares + entry.m_ucKingSquareCount);
  EXPECT_EQ(kingSquares, (std::set<int>{Sq("a1"), Sq("a2"), Sq("a3"), Sq("a4"), Sq("b3"), Sq("a5")}));
  EXPECT_EQ(entry.m_cRouteLength[Sq("a1")], 4);
  EXPECT_EQ(entry.m_cRouteNext[Sq("a1")], Sq("a2"));
  EXPECT_EQ(entry.m_cRouteLength[Sq("b3")], 2);
  EXPECT_EQ(entry.m_cRouteNext[Sq("b3")], Sq("a4"));
  EXPECT_EQ(entry.m_cRouteLength[Sq("a5")], 0);
  // A square off the map is no king square and has no route.
  EXPECT_EQ(entry.m_cRouteLength[Sq("c4")], -1);
}

TEST_F(SquareProbeMapTest, AShallowEntryIsRebuiltADeepOneKept) {
  std::int8_t first[64] = {}, second[64] = {};
  second[0] = 1;
  m_Board->m_usPliesLeft = 7;
  StoreSquareProbeMapInCache(*m_Problem.m_mapSquareProbes, m_Board.get(), first, NO_SQUARE, NO_SQUARE, NO_SQUARE, {},
                             TProbeStore::kKeeping);
  m_Board->m_usPliesLeft = 9;
  StoreSquareProbeMapInCache(*m_Problem.m_mapSquareProbes, m_Board.get(), second, NO_SQUARE, NO_SQUARE, NO_SQUARE, {},
                             TProbeStore::kKeeping);
  auto entry = FindSquareProbeMapInCache(*m_Problem.m_mapSquareProbes, m_Board.get(), NO_SQUARE, NO_SQUARE);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->m_cMap[0], 1) << "the entry made at 7 plies is replaced";
  StoreSquareProbeMapInCache(*m_Problem.m_mapSquareProbes, m_Board.get(), first, NO_SQUARE, NO_SQUARE, NO_SQUARE, {},
                             TProbeStore::kKeeping);
  entry = FindSquareProbeMapInCache(*m_Problem.m_mapSquareProbes, m_Board.get(), NO_SQUARE, NO_SQUARE);
  EXPECT_EQ(entry->m_cMap[0], 1) << "the entry made at 9 plies stays";
  StoreSquareProbeMapInCache(*m_Problem.m_mapSquareProbes, m_Board.get(), first, NO_SQUARE, NO_SQUARE, NO_SQUARE, {},
                             TProbeStore::kReplacing);
  entry = FindSquareProbeMapInCache(*m_Problem.m_mapSquareProbes, m_Board.get(), NO_SQUARE, NO_SQUARE);
  EXPECT_EQ(entry->m_cMap[0], 0) << "the replacing form always writes";
}

TEST(SquareProbeVariantFor, SelectorZeroTakesTheThird) {
  EXPECT_EQ(SquareProbeVariantFor(0), 3);
  EXPECT_EQ(SquareProbeVariantFor(1), 2);
  EXPECT_EQ(SquareProbeVariantFor(2), 1);
  EXPECT_EQ(SquareProbeVariantFor(200), 1);
}

}  // namespace
