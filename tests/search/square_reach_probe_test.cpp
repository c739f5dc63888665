#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "board/solve_control.h"
#include "move_test_helpers.h"
#include "search/square_probe_map.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// A hand-built map: every square closed but the listed ones (open, or -1
// for "guarded by Black pawns only"), with the route lengths given.
struct TMapSpec {
  std::vector<const char*> m_Open;
  std::vector<const char*> m_PawnGuarded;
  std::vector<std::pair<const char*, int>> m_Costs;
  std::vector<std::pair<const char*, std::vector<const char*>>> m_Restricted;
};

void Fill(TSquareProbeMap& map, const TMapSpec& spec) {
  std::memset(map.m_cMap, 0, sizeof map.m_cMap);
  for (const char* s : spec.m_Open) map.m_cMap[Sq(s)] = 1;
  for (const char* s : spec.m_PawnGuarded) map.m_cMap[Sq(s)] = -1;
  for (const auto& [s, cost] : spec.m_Costs) map.m_cRouteLength[Sq(s)] = static_cast<std::int8_t>(cost);
  for (const auto& [s, steps] : spec.m_Restricted) {
    TProbeCandidates list;
    list.Clear();
    for (const char* t : steps) list.Add(static_cast<std::uint8_t>(Sq(t)));
    map.m_Resolved[static_cast<std::uint8_t>(Sq(s))] = list;
  }
}

std::string Name(std::uint8_t square) {
  if (square > 63) return "none";
  return std::string{static_cast<char>('a' + FileOf(square)), static_cast<char>('1' + RankOf(square))};
}

// A corridor along the first rank that ends in a triangle (c1, c2, d1, d2):
// a last step counts only where it closes a triangle.
const TMapSpec kCorridor{{"a1", "b1", "c1", "d1", "c2", "d2"}, {}, {{"c1", 2}, {"c2", 2}, {"d1", 1}, {"d2", 1}}, {}};

struct TReachCase {
  const char* m_pName;
  const char* m_pFen;
  TMapSpec m_Map;
  const char* m_pFrom;
  int m_iSteps;
  const char* m_pAvoid;
  std::vector<const char*> m_Visited;
  const char* m_pEnd;        // "none": no square
  const char* m_pFirstStep;  // the walk's first step when a square is found
};

const TReachCase kReachCases[] = {
    // b1 closes no triangle: one step finds nothing.
    {"NoTriangleInOneStep", "7k/8/8/8/8/8/8/7K w", kCorridor, "a1", 1, "h8", {}, "none", nullptr},
    {"TwoStepsEndOnTheCheapestSquare", "7k/8/8/8/8/8/8/7K w", kCorridor, "a1", 2, "h8", {}, "c1", "b1"},
    {"ThreeStepsReachFarther", "7k/8/8/8/8/8/8/7K w", kCorridor, "a1", 3, "h8", {}, "d1", "b1"},
    {"TheAvoidedSquareIsNoLastStep", "7k/8/8/8/8/8/8/7K w", kCorridor, "a1", 3, "d1", {}, "c2", "b1"},
    {"AVisitedSquareIsNotWalkedOver", "7k/8/8/8/8/8/8/7K w", kCorridor, "a1", 3, "h8", {"c1"}, "d2", "b1"},
    {"ARestrictedSquareStepsOnlyAlongItsList",
     "7k/8/8/8/8/8/8/7K w",
     {kCorridor.m_Open, {}, kCorridor.m_Costs, {{"b1", {"c2"}}}},
     "a1",
     3,
     "h8",
     {},
     "d2",
     "b1"},
    {"AClosedSquareBlocksTheCorridor",
     "7k/8/8/8/8/8/8/7K w",
     {{"a1", "c1", "d1", "c2", "d2"}, {}, kCorridor.m_Costs, {}},
     "a1",
     3,
     "h8",
     {},
     "none",
     nullptr},
    // After a straight step the triangle's third square is taken when it is
    // cheaper and of the step's colour: a1-a2 ends on b1.
    {"AStraightStepEndsOnACheaperThirdSquare",
     "7k/8/8/8/8/8/8/7K w",
     {{"a1", "a2", "b1", "b2"}, {}, {{"a2", 3}, {"b1", 2}, {"b2", 1}}, {}},
     "a1",
     1,
     "h8",
     {},
     "b1",
     "a2"},
    // A king on a Black pawn's square has taken it: b2, guarded by that pawn
    // alone, opens to it.
    {"TheKingPassesThePawnItTook",
     "7k/8/8/8/8/2p5/8/7K w",
     {{"a1", "a2", "b1"}, {"b2", "d2"}, {{"a1", 1}, {"a2", 2}, {"b1", 2}}, {}},
     "c3",
     2,
     "h8",
     {},
     "b1",
     "b2"},
    {"APawnGuardedSquareStaysShutWithoutThePawn",
     "7k/8/8/8/8/8/8/7K w",
     {{"a1", "a2", "b1"}, {"b2", "d2"}, {{"a1", 1}, {"a2", 2}, {"b1", 2}}, {}},
     "c3",
     2,
     "h8",
     {},
     "none",
     nullptr},
};

class ProbeSquareReachCachedCase : public ::testing::TestWithParam<TReachCase> {};

TEST_P(ProbeSquareReachCachedCase, ChoosesTheEndSquareAndFirstStep) {
  const TReachCase& c = GetParam();
  TRootBoard board(c.m_pFen, 11);
  ASSERT_TRUE(board.IsSetUp());
  TSquareProbeMap map;
  Fill(map, c.m_Map);
  TVisitedSquares visited{};
  for (const char* s : c.m_Visited) visited.Add(static_cast<std::uint8_t>(Sq(s)));
  const TVisitedSquares before = visited;
  TChessboard kept = *board.get();
  std::uint8_t first = 77;
  const std::uint8_t end =
      ProbeSquareReachCached(board.get(), c.m_iSteps, Sq(c.m_pFrom), &map, visited, Sq(c.m_pAvoid), &first);
  EXPECT_EQ(Name(end), c.m_pEnd);
  if (c.m_pFirstStep != nullptr) {
    EXPECT_EQ(Name(first), c.m_pFirstStep);
  } else {
    EXPECT_EQ(first, 77) << "no first step is written without a square";
  }
  EXPECT_EQ(visited.m_ucCount, before.m_ucCount);
  EXPECT_EQ(0, std::memcmp(visited.m_ucSquares, before.m_ucSquares, before.m_ucCount));
  EXPECT_EQ(0, std::memcmp(kept.m_ucSquares, board->m_ucSquares, sizeof kept.m_ucSquares));
  EXPECT_TRUE(map.m_Lock.IsFree());
}

INSTANTIATE_TEST_SUITE_P(Walks, ProbeSquareReachCachedCase, ::testing::ValuesIn(kReachCases),
                         [](const ::testing::TestParamInfo<TReachCase>& info) { return info.param.m_pName; });

// The corridor walk of two steps (c1) with a solve control attached.
class ProbeSquareReachCachedControl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Board.IsSetUp());
    Fill(m_Map, kCorridor);
    AttachSolveControl(m_Board.get(), &m_Control);
  }
  void TearDown() override { AttachSolveControl(m_Board.get(), nullptr); }
  std::string Walk() {
    const TVisitedSquares none{};
    return Name(ProbeSquareReachCached(m_Board.get(), 2, Sq("a1"), &m_Map, none, Sq("h8")));
  }

  TRootBoard m_Board{"7k/8/8/8/8/8/8/7K w", 11};
  TSquareProbeMap m_Map;
  TSolveControl m_Control;
};

TEST_F(ProbeSquareReachCachedControl, GivesUpOnAStopForEveryThread) {
  ASSERT_EQ(Walk(), "c1");
  m_Control.StopAll();
  EXPECT_EQ(Walk(), "none");
}

TEST_F(ProbeSquareReachCachedControl, AStopAimedAtAnotherThreadIsIgnored) {
  const std::int16_t self = m_Board->m_pSearchContext->m_State->m_Thread.m_shSlotId;
  m_Control.ForceState(TSolveState::Stop, static_cast<std::int16_t>(self + 1));
  EXPECT_EQ(Walk(), "c1");
}

}  // namespace
