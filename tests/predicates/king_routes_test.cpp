#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "board/search_context.h"
#include "brute_force_attacks.h"
#include "move_test_helpers.h"
#include "predicates/king_approach_route.h"
#include "predicates/king_route_search.h"
#include "predicates/king_routes.h"
#include "predicates/square_reach_services.h"
#include "problem/chess_problem.h"
#include "random_positions.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

void AllowAll(std::uint8_t* map) { std::memset(map, 1, 64); }

// Every step of a route is a king step over allowed squares.
void ExpectValidRoute(const std::uint8_t* route, int length, int from, int to, const std::uint8_t* allowed) {
  ASSERT_GE(length, 1);
  EXPECT_EQ(route[0], from);
  EXPECT_EQ(route[length - 1], to);
  for (int i = 1; i < length; ++i) {
    EXPECT_EQ(KingDistance(route[i - 1], route[i]), 1);
    EXPECT_NE(allowed[route[i]], 0);
  }
}

// Plies enough for any king route (a route has at most plies / 2 + 1 king steps).
constexpr int kRoutePlies = 127;

TEST(FindKingRoute, OpenBoardRoutesAreKingDistanceLong) {
  TRootBoard b("8/8/8/8/8/8/8/k6K w", kRoutePlies);
  ASSERT_TRUE(b.IsSetUp());
  std::uint8_t allowed[64];
  AllowAll(allowed);
  for (int from = 0; from < 64; ++from)
    for (int to = 0; to < 64; ++to) {
      std::uint8_t route[ROUTE_CAPACITY];
      const int length =
          FindKingRoute(b.get(), FileOf(from), RankOf(from), FileOf(to), RankOf(to), allowed, route, 0, nullptr, 255);
      ASSERT_EQ(length, KingDistance(from, to) + 1);
      ExpectValidRoute(route, length, from, to, allowed);
    }
}

TEST(FindKingRoute, WallsDepthLimitAndPawnGuards) {
  TRootBoard b("8/8/8/8/8/8/8/k6K w", kRoutePlies);
  ASSERT_TRUE(b.IsSetUp());
  std::uint8_t allowed[64];
  AllowAll(allowed);
  // A wall on the d-file with a gap on d8: a1 to h1 goes round by d8.
  for (int r = 0; r < 7; ++r) allowed[SquareAt(3, r)] = 0;
  std::uint8_t route[ROUTE_CAPACITY];
  int length = FindKingRoute(b.get(), 0, 0, 7, 0, allowed, route, 0, nullptr, 255);
  EXPECT_EQ(length, 15);
  ExpectValidRoute(route, length, Sq("a1"), Sq("h1"), allowed);
  // Written from route[depth] on, the length counting the squares before it.
  route[0] = 99;
  EXPECT_EQ(FindKingRoute(b.get(), 0, 0, 7, 0, allowed, route, 1, nullptr, 255), 16);
  EXPECT_EQ(route[0], 99);
  EXPECT_EQ(route[1], Sq("a1"));
  // Not shorter than the limit: none.
  EXPECT_EQ(FindKingRoute(b.get(), 0, 0, 7, 0, allowed, route, 0, nullptr, 15), -1);
  EXPECT_EQ(FindKingRoute(b.get(), 0, 0, 7, 0, allowed, route, 0, nullptr, 16), 15);
  // Closed completely, or a target not allowed: none.
  allowed[SquareAt(3, 7)] = 0;
  EXPECT_EQ(FindKingRoute(b.get(), 0, 0, 7, 0, allowed, route, 0, nullptr, 255), -1);
  AllowAll(allowed);
  allowed[Sq("h1")] = 0;
  EXPECT_EQ(FindKingRoute(b.get(), 0, 0, 7, 0, allowed, route, 0, nullptr, 255), -1);
  // 0xFF squares are closed where a Black pawn guards them.
  TRootBoard p("8/8/8/8/8/3p4/8/k6K w", kRoutePlies);
  ASSERT_TRUE(p.IsSetUp());
  AllowAll(allowed);
  allowed[Sq("c2")] = ROUTE_ALLOWED_UNLESS_PAWN_GUARD;
  allowed[Sq("e2")] = ROUTE_ALLOWED_UNLESS_PAWN_GUARD;
  allowed[Sq("d2")] = ROUTE_ALLOWED_UNLESS_PAWN_GUARD;
  EXPECT_FALSE(IsRouteSquareAllowed(p.get(), allowed, Sq("c2")));
  EXPECT_FALSE(IsRouteSquareAllowed(p.get(), allowed, Sq("e2")));
  EXPECT_TRUE(IsRouteSquareAllowed(p.get(), allowed, Sq("d2")));
}

TEST(FindKingRoute, RouteMapRestrictsSteps) {
  TRootBoard b("8/8/8/8/8/8/8/k6K w", kRoutePlies);
  ASSERT_TRUE(b.IsSetUp());
  std::uint8_t allowed[64];
  AllowAll(allowed);
  TSharedRouteMap map;
  TShortSquareList fromA1;
  fromA1.Clear();
  fromA1.Add(static_cast<std::uint8_t>(Sq("a2")));
  map.m_Steps[static_cast<std::int8_t>(Sq("a1"))] = fromA1;
  std::uint8_t route[ROUTE_CAPACITY];
  const int length = FindKingRoute(b.get(), 0, 0, 2, 0, allowed, route, 0, &map, 255);
  EXPECT_EQ(length, 4);  // a1-a2-b1/b2-c1, never a1-b1 or a1-b2
  EXPECT_EQ(route[1], Sq("a2"));
}

// The shortest route length over the map by breadth-first search (0xFF
// squares taken as closed), or -1.
int ShortestRouteByBreadth(const std::uint8_t* allowed, int from, int to) {
  int distance[64];
  for (int& d : distance) d = -1;
  int queue[64], head = 0, tail = 0;
  distance[from] = 1;
  queue[tail++] = from;
  while (head < tail) {
    const int s = queue[head++];
    for (int t = 0; t < 64; ++t)
      if (KingDistance(s, t) == 1 && distance[t] < 0 && allowed[t] == 1) {
        distance[t] = distance[s] + 1;
        queue[tail++] = t;
      }
  }
  return distance[to];
}

// The exhaustive walk finds the shortest route on random maps, open and
// mazy, and stays bounded: every state is entered again only on a shorter
// route (an unbounded walk over the open parts would not end).
TEST(FindKingRoute, ShortestOnRandomMapsAndBounded) {
  TRootBoard b("8/8/8/8/8/8/8/k6K w", kRoutePlies);
  ASSERT_TRUE(b.IsSetUp());
  std::uint32_t seed = 20261228;
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 400; ++round) {
    std::uint8_t allowed[64];
    const unsigned closedPercent = 10 + round % 40;
    for (std::uint8_t& a : allowed) a = next() % 100 < closedPercent ? 0 : 1;
    const int from = static_cast<int>(next() % 64), to = static_cast<int>(next() % 64);
    allowed[to] = 1;
    std::uint8_t route[ROUTE_CAPACITY];
    const int length =
        FindKingRoute(b.get(), FileOf(from), RankOf(from), FileOf(to), RankOf(to), allowed, route, 0, nullptr, 255);
    const int expected = from == to ? 1 : ShortestRouteByBreadth(allowed, from, to);
    ASSERT_EQ(length, expected) << "round " << round;
    if (length > 0) ExpectValidRoute(route, length, from, to, allowed);
  }
  // Two walls with gaps at opposite ends: a long route round open rooms.
  std::uint8_t allowed[64];
  AllowAll(allowed);
  for (int r = 0; r < 7; ++r) allowed[SquareAt(2, r)] = 0;
  for (int r = 1; r < 8; ++r) allowed[SquareAt(5, r)] = 0;
  std::uint8_t route[ROUTE_CAPACITY];
  const int length = FindKingRoute(b.get(), 0, 0, 7, 7, allowed, route, 0, nullptr, 255);
  EXPECT_EQ(length, ShortestRouteByBreadth(allowed, Sq("a1"), Sq("h8")));
  ExpectValidRoute(route, length, Sq("a1"), Sq("h8"), allowed);
}

// No more king steps than White has moves, except inside a quicker-mate
// probe.
TEST(FindKingRoute, RouteLengthBoundByThePliesLeft) {
  TRootBoard b("8/8/8/8/8/8/8/k6K w", 5);  // three White moves: routes of at most 4 squares
  ASSERT_TRUE(b.IsSetUp());
  std::uint8_t allowed[64], route[ROUTE_CAPACITY];
  AllowAll(allowed);
  EXPECT_EQ(FindKingRoute(b.get(), 0, 1, 3, 1, allowed, route, 0, nullptr, 255), 4);
  EXPECT_EQ(FindKingRoute(b.get(), 0, 1, 4, 1, allowed, route, 0, nullptr, 255), -1);
  b->m_pSearchContext->m_State->m_Counters.m_ucQuickerMateNesting = 1;
  EXPECT_EQ(FindKingRoute(b.get(), 0, 1, 4, 1, allowed, route, 0, nullptr, 255), 5);
  b->m_pSearchContext->m_State->m_Counters.m_ucQuickerMateNesting = 0;
}

// A square only Black pawns guard opens once the route has taken each of
// them: the corridor along the second rank passes e2 only by way of d3.
TEST(FindKingRoute, PawnGuardedSquareOpensBehindThePawn) {
  TRootBoard b("8/8/8/8/8/3p4/8/k6K w", kRoutePlies);
  ASSERT_TRUE(b.IsSetUp());
  std::uint8_t allowed[64] = {};
  for (int f = 0; f < 8; ++f) allowed[SquareAt(f, 1)] = 1;
  allowed[Sq("e2")] = ROUTE_ALLOWED_UNLESS_PAWN_GUARD;
  std::uint8_t route[ROUTE_CAPACITY];
  EXPECT_EQ(FindKingRoute(b.get(), 0, 1, 7, 1, allowed, route, 0, nullptr, 255), -1);
  allowed[Sq("d3")] = 1;
  const int length = FindKingRoute(b.get(), 0, 1, 7, 1, allowed, route, 0, nullptr, 255);
  ASSERT_EQ(length, 8);
  EXPECT_EQ(route[3], Sq("d3"));
  EXPECT_EQ(route[4], Sq("e2"));
}

TEST(ListAlternativeRouteSteps, SquaresNextToStartAndThirdSquare) {
  std::uint8_t allowed[64];
  AllowAll(allowed);
  allowed[Sq("e2")] = 0;
  allowed[Sq("d2")] = ROUTE_ALLOWED_UNLESS_PAWN_GUARD;  // only values 1..127 count
  const std::uint8_t route[3] = {static_cast<std::uint8_t>(Sq("d1")), static_cast<std::uint8_t>(Sq("e2")),
                                 static_cast<std::uint8_t>(Sq("f3"))};
  TShortSquareList out;
  ListAlternativeRouteSteps(&out, route, allowed);
  ASSERT_EQ(out.m_ucCount, 0);
  allowed[Sq("e2")] = 5;
  ListAlternativeRouteSteps(&out, route, allowed);
  ASSERT_EQ(out.m_ucCount, 1);
  EXPECT_EQ(out.m_ucSquares[0], Sq("e2"));
}

TEST(ListBlackLinesToSquare, MenThatCouldComeToBear) {
  // The d8 rook can come to the e-file (d8-e8) or to rank 4 (d8-d4), the
  // corner on the target's file first; the far king adds nothing.
  TRootBoard b("3r3k/8/8/8/8/8/8/K7 w");
  ASSERT_TRUE(b.IsSetUp());
  TMove out[MAX_MOVES];
  EXPECT_EQ(movetest::Texts(out, ListBlackLinesToSquare(b.get(), 4, 3, out)),
            (std::vector<std::string>{"d8e8", "d8d4"}));
  // A man that already attacks the square adds nothing.
  TRootBoard a("4r2k/8/8/8/8/8/8/K7 w");
  ASSERT_TRUE(a.IsSetUp());
  EXPECT_EQ(ListBlackLinesToSquare(a.get(), 4, 3, out), 0);
  // A frozen pinned man adds nothing: the d7 knight, pinned by the a4
  // bishop, could otherwise come to b6.
  TRootBoard pinned("4k3/3n4/8/8/B7/8/8/K7 w");
  ASSERT_TRUE(pinned.IsSetUp());
  EXPECT_EQ(ListBlackLinesToSquare(pinned.get(), 2, 3, out), 0);
  TRootBoard unpinned("4k3/3n4/8/8/8/8/8/K7 w");
  ASSERT_TRUE(unpinned.IsSetUp());
  EXPECT_GT(ListBlackLinesToSquare(unpinned.get(), 2, 3, out), 0);
}

TEST(FindWhiteKingPathStep, TableOfApproaches) {
  const struct {
    const char* fen;
    const char* expected;  // "" for none
  } rows[] = {
      // An open board: straight toward the king.
      {"7k/8/8/8/8/8/8/K7 w", "b2"},
      // Covered squares are refused: the king is walled off by the rook.
      {"7k/8/8/8/8/8/r7/K7 w", ""},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen, kRoutePlies);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const std::uint8_t step = FindWhiteKingPathStep(b.get());
    if (row.expected[0] == 0)
      EXPECT_EQ(step, NO_SQUARE) << row.fen;
    else
      EXPECT_EQ(step, Sq(row.expected)) << row.fen;
  }
}

TEST(FindWhiteKingPathStep, KingNextToTheBlackKingStepsOntoIt) {
  // No legal position has the kings side by side; the route search is asked
  // for it all the same: one step, onto the Black king's square.
  TRootBoard b("8/8/8/4k3/8/3K4/8/8 w", kRoutePlies);
  ASSERT_TRUE(b.IsSetUp());
  b->m_ucSquares[Sq("d3")] = EMPTY;
  b->m_ucSquares[Sq("d4")] = WHITE_KING;
  b->m_cWhiteKingRank = 3;
  EXPECT_EQ(FindWhiteKingPathStep(b.get()), Sq("e5"));
}

TEST(FindWhiteKingPathStep, AvoidListIsRefused) {
  TRootBoard b("7k/8/8/8/8/8/8/K7 w", kRoutePlies);
  ASSERT_TRUE(b.IsSetUp());
  auto& state = b->m_pSearchContext->m_State;
  state->m_HeuristicLine.m_Unwritten.m_ucKingAvoidCount = 2;
  state->m_HeuristicLine.m_Unwritten.m_ucKingAvoidSquares[0] = static_cast<std::uint8_t>(Sq("b2"));
  state->m_HeuristicLine.m_Unwritten.m_ucKingAvoidSquares[1] = static_cast<std::uint8_t>(Sq("b1"));
  EXPECT_EQ(FindWhiteKingPathStep(b.get()), Sq("a2"));
  state->m_HeuristicLine.m_Unwritten.m_ucKingAvoidSquares[2] = static_cast<std::uint8_t>(Sq("a2"));
  state->m_HeuristicLine.m_Unwritten.m_ucKingAvoidCount = 3;
  EXPECT_EQ(FindWhiteKingPathStep(b.get()), NO_SQUARE);
  state->m_HeuristicLine.m_Unwritten.m_ucKingAvoidCount = 0;
}

TEST(IsPromotionSquareGuardedOnce, OneBlackGuardAndNoWhiteSupport) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      // b8 in front of b7, guarded by the h8 rook alone.
      {"7r/1P6/k7/8/8/8/8/K7 w", true},
      // Not empty (the Black king stands on it).
      {"1k5r/1P6/8/8/8/8/8/K7 w", false},
      // Guarded twice: the b2 rook sees b8 once the pawn is lifted.
      {"7r/1P6/k7/8/8/8/1r6/K7 w", false},
      // Supported by the b1 rook behind the pawn.
      {"7r/1P6/k7/8/8/8/8/KR6 w", false},
      // Not guarded at all.
      {"8/1P6/k7/8/8/8/8/K7 w", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(IsPromotionSquareGuardedOnce(b.get(), Sq("b8")), row.expected) << row.fen;
  }
}

TEST(FindWhiteKingPathStep, StepsNeverLandWhereBlackMenAttack) {
  // The first step of the safe route never stands on a square a Black man
  // other than the king attacks (a promotion square guarded once aside).
  TRandomPositions positions(0x2128);
  TRootBoard board;
  int steps = 0;
  for (int i = 0; i < 2000; ++i) {
    TRandomPositionOptions options;
    options.maxMen = 8;
    const std::string fen = positions.Next(*board.get(), true, options);
    const std::uint8_t step = FindWhiteKingPathStep(board.get());
    if (step == NO_SQUARE) continue;
    ASSERT_EQ(KingDistance(step, board->WhiteKingSquare()), 1) << fen;
    ASSERT_FALSE(IsWhite(board->m_ucSquares[step]) && board->m_ucSquares[step] != WHITE_KING) << fen;
    if (step == board->BlackKingSquare()) continue;
    TChessboard lifted = *board.get();
    lifted.m_ucSquares[board->WhiteKingSquare()] = EMPTY;
    ASSERT_TRUE(!brute::IsAttackedBy(lifted, step, false, false) || IsPromotionSquareGuardedOnce(board.get(), step))
        << fen << " step " << movetest::SquareName(step);
    ++steps;
  }
  EXPECT_GT(steps, 500);
}

TEST(ChooseWhiteKingApproachStep, TakesThePathStepWhenThereIsOne) {
  TRootBoard b("7k/8/8/8/8/8/8/K7 w");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_EQ(ChooseWhiteKingApproachStep(b.get()), FindWhiteKingPathStep(b.get()));
  TRootBoard walled("7k/8/8/8/8/8/r7/K7 w");
  ASSERT_TRUE(walled.IsSetUp());
  EXPECT_EQ(ChooseWhiteKingApproachStep(walled.get()), NO_SQUARE);
}

TEST(ChooseWhiteKingApproachStep, FallbackAllowsSquaresBlackReachesOnlyByLeavingAPromotionGuard) {
  // The a8 rook alone keeps the b7 pawn from b8 (the c8 knight blocks its
  // rank). It could come to any rank down the a-file, so the safe route has
  // no square; but every such rook move gives up b8, so the second map lets
  // the king walk up the h-file.
  TRootBoard b("r1N5/1P6/8/7k/8/8/8/7K w");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_EQ(FindWhiteKingPathStep(b.get()), NO_SQUARE);
  EXPECT_EQ(ChooseWhiteKingApproachStep(b.get()), Sq("h2"));
  // Without a White pawn on the seventh rank nothing is relaxed.
  TRootBoard noPawn("r1N5/8/8/7k/8/8/8/7K w");
  ASSERT_TRUE(noPawn.IsSetUp());
  EXPECT_EQ(ChooseWhiteKingApproachStep(noPawn.get()), NO_SQUARE);
}

class FindKingRouteStoppableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeStartBoard(&m_Problem, 1, 1);
    m_pBoard = m_Problem.m_pStartBoard;
    ASSERT_TRUE(SetUpPosition(*m_pBoard, "7k/8/8/8/8/8/8/K7 w", 63));
    AllowAll(m_Allowed);
  }
  std::int8_t Run(int from, int to) {
    return FindKingRouteStoppable(m_pBoard, FileOf(from), RankOf(from), FileOf(to), RankOf(to), m_Allowed, m_Route,
                                  nullptr);
  }

  TChessProblem m_Problem;
  TChessboard* m_pBoard = nullptr;
  std::uint8_t m_Allowed[64];
  std::uint8_t m_Route[ROUTE_CAPACITY];
};

TEST_F(FindKingRouteStoppableTest, StartEqualToTargetIsOne) {
  // Not even a stop request is looked at.
  m_Problem.ForceState(TSolveState::Stop, m_Problem.Target());
  EXPECT_EQ(Run(Sq("c3"), Sq("c3")), 1);
  EXPECT_EQ(m_Route[0], Sq("c3"));
}

TEST_F(FindKingRouteStoppableTest, ShortestRouteOnAnOpenBoard) {
  EXPECT_EQ(Run(Sq("a1"), Sq("h8")), 8);
  ExpectValidRoute(m_Route, 8, Sq("a1"), Sq("h8"), m_Allowed);
  EXPECT_EQ(Run(Sq("a1"), Sq("b2")), 2);
  EXPECT_EQ(m_Route[1], Sq("b2"));
  // No way through.
  for (int s = 0; s < 64; ++s)
    if (FileOf(s) == 4) m_Allowed[s] = 0;
  EXPECT_EQ(Run(Sq("a1"), Sq("h8")), -1);
}

TEST_F(FindKingRouteStoppableTest, StopRequestsByTarget) {
  m_Problem.ForceState(TSolveState::Stop, 5);  // another thread's slot
  m_pBoard->m_pSearchContext->m_State->m_Thread.m_shSlotId = 2;
  EXPECT_EQ(Run(Sq("a1"), Sq("c3")), 3);
  m_Problem.ForceState(TSolveState::Stop, TARGET_ALL_THREADS);
  EXPECT_EQ(Run(Sq("a1"), Sq("c3")), -1);
  m_Problem.ForceState(TSolveState::Stop, 2);
  EXPECT_EQ(Run(Sq("a1"), Sq("c3")), -1);
  // A manual request addressed to shallower plies ends the search; to
  // deeper ones it lets it go on.
  m_Problem.PostRequest(2, static_cast<std::uint16_t>(m_pBoard->m_usPliesLeft + 1), 0, 0, TMove{});
  EXPECT_EQ(Run(Sq("a1"), Sq("c3")), -1);
  m_Problem.PostRequest(2, m_pBoard->m_usPliesLeft, 0, 0, TMove{});
  EXPECT_EQ(Run(Sq("a1"), Sq("c3")), 3);
}

TEST_F(FindKingRouteStoppableTest, EveryRouteSearchEndsOnAStopRequest) {
  m_Problem.ForceState(TSolveState::Stop, TARGET_ALL_THREADS);
  EXPECT_EQ(FindKingRoute(m_pBoard, 0, 0, 2, 2, m_Allowed, m_Route, 0, nullptr, 255), -1);
  // At the target there is nothing to stop.
  EXPECT_EQ(FindKingRoute(m_pBoard, 2, 2, 2, 2, m_Allowed, m_Route, 0, nullptr, 255), 1);
}

TEST_F(FindKingRouteStoppableTest, PauseIsWaitedOut) {
  m_Problem.ForceState(TSolveState::Pause, m_Problem.Target());
  std::thread resume([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    m_Problem.ForceState(TSolveState::Run, m_Problem.Target());
  });
  EXPECT_EQ(Run(Sq("a1"), Sq("c3")), 3);
  resume.join();
}

TEST_F(FindKingRouteStoppableTest, PrefersAFirstStepWithoutBlackCheck) {
  // a1 to a3: the search finds a1-b2-a3; the alternatives next to a1 and a3
  // are a2 and b2, tried in that order. With nothing to check, a2 is taken.
  EXPECT_EQ(Run(Sq("a1"), Sq("a3")), 3);
  EXPECT_EQ(m_Route[1], Sq("a2"));
  // The e8 bishop could check on a2 (from f7), never on the dark b2.
  ASSERT_TRUE(SetUpPosition(*m_pBoard, "4b2k/8/8/8/8/8/8/K7 w"));
  EXPECT_EQ(Run(Sq("a1"), Sq("a3")), 3);
  EXPECT_EQ(m_Route[1], Sq("b2"));
  // From an empty start the king is put there for the trials and brought
  // back: c2 can be checked (Ba4), d2 not.
  EXPECT_EQ(Run(Sq("d1"), Sq("d3")), 3);
  EXPECT_EQ(m_Route[1], Sq("d2"));
  EXPECT_EQ(m_pBoard->m_ucSquares[Sq("a1")], WHITE_KING);
  EXPECT_EQ(m_pBoard->m_ucSquares[Sq("d1")], EMPTY);
  EXPECT_EQ(m_pBoard->WhiteKingSquare(), Sq("a1"));
}

TEST(CollectMobileBlackPawns, WalksDownFilesOverBlackPawns) {
  // e5 over e4 to e3 (empty): mobile. d5 blocked by the White d4 pawn.
  TRootBoard b("7k/8/8/3pp3/3Pp3/8/8/K7 w");
  ASSERT_TRUE(b.IsSetUp());
  std::uint8_t mask[64];
  AllowAll(mask);
  const std::uint8_t squares[1] = {static_cast<std::uint8_t>(Sq("e5"))};
  TShortSquareList out;
  out.Clear();
  EXPECT_TRUE(CollectMobileBlackPawns(b.get(), 1, squares, mask, &out));
  // e5 itself, its neighbour e4 (e3 empty); d5 is blocked.
  EXPECT_TRUE(out.Contains(static_cast<std::uint8_t>(Sq("e5"))));
  EXPECT_TRUE(out.Contains(static_cast<std::uint8_t>(Sq("e4"))));
  EXPECT_FALSE(out.Contains(static_cast<std::uint8_t>(Sq("d5"))));
  // The mask keeps pawns out.
  std::memset(mask, 0, sizeof mask);
  out.Clear();
  EXPECT_FALSE(CollectMobileBlackPawns(b.get(), 1, squares, mask, &out));
}

TEST(FindNearestListedSquare, FirstOfTheNearest) {
  TSquareList<64> list;
  list.Clear();
  for (const char* s : {"a1", "h8", "d5", "e4"}) list.Add(static_cast<std::uint8_t>(Sq(s)));
  EXPECT_EQ(FindNearestListedSquare(list, Sq("e5")), Sq("d5"));
  EXPECT_EQ(FindNearestListedSquare(list, Sq("b1")), Sq("a1"));
}

}  // namespace
