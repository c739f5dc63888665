/*
 * Checks the map that holds a probe result for each of the 64 squares, from building it to caching
 * it for later positions. A fake probe, steered by global sets, supplies the results; building
 * turns them into map values and settles pending squares by a route to the target, if there is
 * one. Completing a map adds the squares the White king can reach, its routes and the marks for
 * losing a tempo. The cache is keyed by the position without the White king, so one entry collects
 * the king squares of several positions. The fixture empties the two sets before each test, while
 * the candidate square keeps its last value.
 */
#include <gtest/gtest.h>

#include <cstring>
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
// The one candidate handed out for every pending square. SetUp does not reset it, so a test that
// fills g_Pending has to set it too.
int g_Candidate = 0;

// Has the signature BuildSquareProbeMapWith expects, so the map can be tested without a real
// search. A yes adds its candidate and leaves the inconclusive flag alone; a no writes the flag
// either way, so nothing is left over from the square before.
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
    // Building a map receives just the board, so the problem with its cache has to be reachable
    // through it.
    m_Board->m_pProblem = &m_Problem;
    g_Pending.clear();
    g_Inconclusive.clear();
  }
  void TearDown() override { m_Board->m_pProblem = nullptr; }

  // Declared before the board that points to it, and so destroyed after it.
  TChessProblem m_Problem;
  TRootBoard m_Board;
};

TEST_F(SquareProbeMapTest, WithoutATargetEveryPendingSquareResolves) {
  g_Pending = {Sq("c3"), Sq("d4")};
  g_Candidate = Sq("e5");
  g_Inconclusive = {Sq("f6")};
  // Slot 2 holds the target square; with NO_SQUARE there, no route is asked for and a pending
  // square counts as a success.
  std::uint8_t tracked[6] = {NO_SQUARE, NO_SQUARE, NO_SQUARE, NO_SQUARE, 0, 0};
  TSquareProbeMapRecord record;
  TResolvedProbeSquares resolved;
  BuildSquareProbeMapWith(FakeProbe, false, m_Board.get(), &record, tracked, &resolved);
  EXPECT_EQ(record.m_cMap[Sq("c3")], 1);
  EXPECT_EQ(record.m_cMap[Sq("d4")], 1);
  // An inconclusive no is kept apart from a plain no: -1 against 0. Neither enters the resolved
  // squares, so those are c3 and d4 alone.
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
  // The target is open in the map although the fake probe answers no for it.
  EXPECT_EQ(record.m_cMap[Sq("a8")], 1);
  EXPECT_EQ(record.m_cMap[Sq("c3")], 0);
  EXPECT_TRUE(resolved.empty());
  // A candidate next to the target has its route: resolved.
  g_Candidate = Sq("b7");
  // Position and target are the same as before, so the cache is emptied to have the second build
  // probe afresh with the new candidate. From b7 the king reaches a8 in one step, so no open
  // square is needed between them.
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
  // The map is all zero, so the king on a1 reaches no further square and the entry starts with a1
  // alone.
  StoreSquareProbeMapInCache(*m_Problem.m_mapSquareProbes, m_Board.get(), map, NO_SQUARE, NO_SQUARE, NO_SQUARE, {},
                             TProbeStore::kKeeping);
  other->m_pProblem = &m_Problem;
  auto entry = FindSquareProbeMapInCache(*m_Problem.m_mapSquareProbes, other.get(), NO_SQUARE, NO_SQUARE);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(m_Problem.m_mapSquareProbes->size(), 1u);
  // The look-up with the king on b1 added that square to the a1 of the store. The king's own
  // square counts even though its map value is 0.
  EXPECT_EQ(entry->m_ucKingSquareCount, 2);
  other->m_pProblem = nullptr;
}

TEST_F(SquareProbeMapTest, RoutesLeadTheKingOverTheMapToTheTarget) {
  // King on a1; the map opens a2, a3, a4, b3 and the target a5.
  std::int8_t map[64] = {};
  for (const char* square : {"a2", "a3", "a4", "b3", "a5"}) map[Sq(square)] = 1;
  // The king's square a1 is not open in the map, yet routes start from it. The shortest one runs
  // a1, a2, a3, a4, a5, which is five squares.
  StoreSquareProbeMapInCache(*m_Problem.m_mapSquareProbes, m_Board.get(), map, NO_SQUARE, NO_SQUARE,
                             static_cast<std::uint8_t>(Sq("a5")), {}, TProbeStore::kReplacing);
  ASSERT_EQ(m_Problem.m_mapSquareProbes->size(), 1u);
  const TSquareProbeMap& entry = SquareProbeMapOf(*m_Problem.m_mapSquareProbes->begin()->second);
  // Compared as a set, so the test does not depend on the order in which the squares were found.
  std::set<int> kingSquares(entry.m_ucKingSquares, entry.m_ucKingSquares + entry.m_ucKingSquareCount);
  EXPECT_EQ(kingSquares, (std::set<int>{Sq("a1"), Sq("a2"), Sq("a3"), Sq("a4"), Sq("b3"), Sq("a5")}));
  // Lengths count the route's squares, start and target included.
  EXPECT_EQ(entry.m_cRouteLength[Sq("a1")], 5);
  EXPECT_EQ(entry.m_cRouteNext[Sq("a1")], Sq("a2"));
  EXPECT_EQ(entry.m_cRouteLength[Sq("b3")], 3);
  EXPECT_EQ(entry.m_cRouteNext[Sq("b3")], Sq("a4"));
  EXPECT_EQ(entry.m_cRouteLength[Sq("a5")], 1);
  // The target's next square is the target itself, so whoever follows m_cRouteNext has to stop
  // there and not wait for an empty value.
  EXPECT_EQ(entry.m_cRouteNext[Sq("a5")], Sq("a5"));
  // A square off the map is no king square and has no route.
  EXPECT_EQ(entry.m_cRouteLength[Sq("c4")], -1);
}

// Only a1, a2, b1 and the target c1 are open: b1 is one step from c1, a1
// and a2 two. The triangle a1-a2-b1 lets the king lose a tempo on the two
// farther squares.
TEST_F(SquareProbeMapTest, TheFartherSquaresOfATriangleAreMarked) {
  TSquareProbeMap map;
  // CompleteSquareProbeMap reads the map values as its input, so all 64 are set to a known state
  // before it is called.
  std::memset(map.m_cMap, 0, sizeof map.m_cMap);
  for (const char* square : {"a1", "a2", "b1", "c1"}) map.m_cMap[Sq(square)] = 1;
  CompleteSquareProbeMap(m_Board.get(), map, static_cast<std::uint8_t>(Sq("c1")));
  EXPECT_EQ(map.m_cRouteLength[Sq("a1")], 3);
  EXPECT_EQ(map.m_cRouteLength[Sq("a2")], 3);
  EXPECT_EQ(map.m_cRouteLength[Sq("b1")], 2);
  // The mark is the map value 2 in place of 1, so code that asks whether a square is open must
  // accept both. The squares a1 and a2 have equal length 3 and share the neighbour b1; b1 itself
  // is nearer, with length 2, and stays 1.
  EXPECT_EQ(map.m_cMap[Sq("a1")], 2);
  EXPECT_EQ(map.m_cMap[Sq("a2")], 2);
  EXPECT_EQ(map.m_cMap[Sq("b1")], 1);
  EXPECT_EQ(map.m_cMap[Sq("c1")], 1) << "c1 and b1 have no third square";
  // Without a target no route is known: every length is alike, and all
  // three squares are marked.
  TSquareProbeMap level;
  std::memset(level.m_cMap, 0, sizeof level.m_cMap);
  for (const char* square : {"a1", "a2", "b1"}) level.m_cMap[Sq(square)] = 1;
  CompleteSquareProbeMap(m_Board.get(), level, NO_SQUARE);
  for (const char* square : {"a1", "a2", "b1"}) EXPECT_EQ(level.m_cMap[Sq(square)], 2) << square;
}

TEST_F(SquareProbeMapTest, ACompletionFromAnotherKingSquareAddsOnlyNewSquares) {
  TSquareProbeMap map;
  std::memset(map.m_cMap, 0, sizeof map.m_cMap);
  // Two separate islands: the king on a1 reaches b1, but not g8 and h8, although these are open as
  // well.
  for (const char* square : {"a1", "b1", "g8", "h8"}) map.m_cMap[Sq(square)] = 1;
  CompleteSquareProbeMap(m_Board.get(), map, NO_SQUARE);
  ASSERT_EQ(map.m_ucKingSquareCount, 2);
  EXPECT_EQ(map.m_ucKingSquares[0], Sq("a1"));
  EXPECT_EQ(map.m_ucKingSquares[1], Sq("b1"));
  TRootBoard other("k7/8/8/8/8/8/8/1K6 w", 11);
  CompleteSquareProbeMap(other.get(), map, NO_SQUARE);
  EXPECT_EQ(map.m_ucKingSquareCount, 2) << "b1 reaches nothing new";
  // Here the White king stands on h8, on the second island. The new squares are appended behind
  // the old ones, its own square first and then those reached from it.
  TRootBoard far("k6K/8/8/8/8/8/8/8 w", 11);
  CompleteSquareProbeMap(far.get(), map, NO_SQUARE);
  ASSERT_EQ(map.m_ucKingSquareCount, 4);
  EXPECT_EQ(map.m_ucKingSquares[2], Sq("h8"));
  EXPECT_EQ(map.m_ucKingSquares[3], Sq("g8"));
}

// b2 is guarded by the Black pawn on c3 only: the king enters it after
// taking that pawn on its way, not otherwise.
TEST_F(SquareProbeMapTest, APawnGuardedSquareIsReachedOnlyPastItsPawn) {
  TRootBoard board("7k/8/8/8/8/2p5/8/K7 w", 11);
  ASSERT_TRUE(board.IsSetUp());
  // The value -1 on b2 marks the square that depends on the pawn; c3 itself is still 0, so at
  // first the king cannot take there.
  std::int8_t values[64] = {};
  for (const char* square : {"a1", "b1", "c2"}) values[Sq(square)] = 1;
  values[Sq("b2")] = -1;
  const auto reached = [&](const std::int8_t* v) {
    // Each call gets fresh buffers and a count of 0, so the second result holds nothing from the
    // first.
    std::uint8_t list[64], count = 0, path[64];
    CollectKingReachableSquares(board.get(), list, &count, 0, 0, v, path, 0);
    return std::set<int>(list, list + count);
  };
  EXPECT_EQ(reached(values), (std::set<int>{Sq("a1"), Sq("b1"), Sq("c2")}));
  // Opening c3 lets the king go a1, b1, c2 and take on c3. With the pawn gone from its path, b2
  // can be entered from there.
  values[Sq("c3")] = 1;
  EXPECT_EQ(reached(values), (std::set<int>{Sq("a1"), Sq("b1"), Sq("c2"), Sq("c3"), Sq("b2")}));
}

// The return value tells of the Black man only: the White king's square is emptied in rows that
// return false too. At most one Black man goes, and A, the first square passed, and B, the second,
// decide which.
TEST_F(SquareProbeMapTest, NormalisingTheKeyRemovesTheKingAndOneBlackMan) {
  struct TRow {
    const char* fen;
    const char* a;
    const char* b;
    bool removed;
    const char* emptied;  // the Black man's square, or null
    const char* why;
  };
  const TRow rows[] = {
      {"7k/8/8/8/3r4/8/8/K7 w", "d4", "h1", true, "d4", "a rook on A goes"},
      {"7k/8/8/8/3p4/8/8/K7 w", "d4", "h1", false, nullptr, "a pawn on A stays, nothing on B"},
      {"7k/8/8/8/3p4/8/8/K5n1 w", "d4", "g1", true, "g1", "a knight on B goes"},
      {"7k/8/8/8/3p4/2b5/8/K7 w", "h5", "d4", false, nullptr, "c3 beside d4 but not in line with h5"},
      {"7k/8/8/8/3p4/2b5/8/K7 w", "c8", "d4", true, "c3", "a bishop diagonally beside B on A's file"},
      {"7k/8/8/8/3p4/3r4/8/K7 w", "h5", "d4", true, "d3", "a rook beside B off A's lines"},
  };
  for (const TRow& row : rows) {
    TRootBoard board(row.fen, 11);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    std::uint8_t* tracked = board->m_pSearchContext->m_State->m_HeuristicLine.m_Tracking.m_ucTrackedPiece;
    // Clears both tracked squares, so that a removal can come from A and B alone.
    tracked[0] = tracked[1] = NO_SQUARE;
    std::uint8_t key[64];
    std::memcpy(key, board->m_ucSquares, 64);
    EXPECT_EQ(NormaliseSquareProbeKey(key, static_cast<std::uint8_t>(Sq(row.a)), static_cast<std::uint8_t>(Sq(row.b)),
                                      board.get()),
              row.removed)
        << row.why;
    EXPECT_EQ(key[Sq("a1")], EMPTY) << row.why;
    // All other squares must still match the board, which the function leaves as it was: it works
    // on the copy in key.
    for (int s = 0; s < 64; ++s) {
      if (s == Sq("a1")) continue;
      const bool emptied = row.emptied != nullptr && s == Sq(row.emptied);
      EXPECT_EQ(key[s], emptied ? EMPTY : board->m_ucSquares[s]) << row.why << " on " << s;
    }
  }
}

TEST_F(SquareProbeMapTest, ATrackedManIsTakenOutWhereItStands) {
  TRootBoard board("7k/8/8/8/3r4/8/8/K7 w", 11);
  std::uint8_t* tracked = board->m_pSearchContext->m_State->m_HeuristicLine.m_Tracking.m_ucTrackedPiece;
  // Slot 0 names the square and slot 4 the kind of man, matching the rook that stands on d4. A and
  // B are both NO_SQUARE here, so the tracked man alone causes the removal.
  tracked[0] = static_cast<std::uint8_t>(Sq("d4"));
  tracked[1] = NO_SQUARE;
  tracked[4] = BLACK_ROOK;
  std::uint8_t key[64];
  std::memcpy(key, board->m_ucSquares, 64);
  EXPECT_TRUE(NormaliseSquareProbeKey(key, NO_SQUARE, NO_SQUARE, board.get()));
  EXPECT_EQ(key[Sq("d4")], EMPTY);
}

TEST_F(SquareProbeMapTest, ACopyTakesAllButTheRebuildFlag) {
  TSquareProbeMap source, copy;
  source.m_cMap[5] = 1;
  source.m_cRouteLength[5] = 3;
  source.m_cRouteNext[5] = 13;
  source.m_ucKingSquares[0] = 5;
  source.m_ucKingSquareCount = 1;
  // Set in the source so that the 0 expected in the copy shows the flag was not carried over.
  source.m_bRebuild = 1;
  source.m_Resolved[5].Add(13);
  CopySquareProbeMap(copy, source);
  EXPECT_EQ(copy.m_cMap[5], 1);
  EXPECT_EQ(copy.m_cRouteLength[5], 3);
  EXPECT_EQ(copy.m_cRouteNext[5], 13);
  EXPECT_EQ(copy.m_ucKingSquareCount, 1);
  EXPECT_EQ(copy.m_ucKingSquares[0], 5);
  EXPECT_EQ(copy.m_bRebuild, 0);
  EXPECT_EQ(copy.m_Resolved.size(), 1u);
}

TEST_F(SquareProbeMapTest, AShallowEntryIsRebuiltADeepOneKept) {
  std::int8_t first[64] = {}, second[64] = {};
  // The two maps differ in square 0 alone, so m_cMap[0] tells which store won: 1 for second, 0 for
  // first.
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
  // Looked up again after each store, since the pointer from before need not name what the cache
  // holds now.
  entry = FindSquareProbeMapInCache(*m_Problem.m_mapSquareProbes, m_Board.get(), NO_SQUARE, NO_SQUARE);
  EXPECT_EQ(entry->m_cMap[0], 1) << "the entry made at 9 plies stays";
  StoreSquareProbeMapInCache(*m_Problem.m_mapSquareProbes, m_Board.get(), first, NO_SQUARE, NO_SQUARE, NO_SQUARE, {},
                             TProbeStore::kReplacing);
  entry = FindSquareProbeMapInCache(*m_Problem.m_mapSquareProbes, m_Board.get(), NO_SQUARE, NO_SQUARE);
  EXPECT_EQ(entry->m_cMap[0], 0) << "the replacing form always writes";
}

// Selectors 0, 1 and 2 give 3, 2 and 1. A larger one, such as 200, also gives 1 and does not run
// below it.
TEST(SquareProbeVariantFor, SelectorZeroTakesTheThird) {
  EXPECT_EQ(SquareProbeVariantFor(0), 3);
  EXPECT_EQ(SquareProbeVariantFor(1), 2);
  EXPECT_EQ(SquareProbeVariantFor(2), 1);
  EXPECT_EQ(SquareProbeVariantFor(200), 1);
}

}  // namespace
