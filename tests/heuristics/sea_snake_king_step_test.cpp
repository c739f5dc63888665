#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/special_heuristic_bits.h"
#include "heuristics/sea_snake/king_step_choice.h"
#include "heuristics/sea_snake/node_pattern.h"
#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// P1 e1 beside the approach square d1; the king walks the first rank from
// a1, with a triangle (c1, c2, d1, d2) at the end of the way.
void SetPattern(TChessboard* b) {
  TSeaSnakeData& d = sea_snake::PatternOf(b);
  d = TSeaSnakeData{};
  d.m_cPendulumSquare2 = static_cast<std::int8_t>(Sq("f2"));
  d.m_cPendulumSquare1 = static_cast<std::int8_t>(Sq("e1"));
  d.m_cApproachSquare = static_cast<std::int8_t>(Sq("d1"));
  d.m_ucPendulumPiece = BLACK_KNIGHT;
  b->m_uiSpecialHeuristics |= SH_SEASNAKE;
}

// Route lengths to d1 in squares, the start counted; the next square of each.
// c1 and c2, the squares the way may take before d1, get the value given.
sea_snake::TAllowedSquares CorridorMap(std::int8_t wayValue = 1) {
  auto map = std::make_shared<TSquareProbeMap>();
  std::memset(map->m_cMap, 0, sizeof map->m_cMap);
  const std::vector<std::pair<const char*, std::pair<int, const char*>>> squares = {
      {"a1", {4, "b1"}}, {"b1", {3, "c1"}}, {"c1", {2, "d1"}}, {"d1", {1, "d1"}}, {"c2", {2, "d1"}}, {"d2", {2, "d1"}}};
  for (const auto& [s, route] : squares) {
    map->m_cMap[Sq(s)] = 1;
    map->m_cRouteLength[Sq(s)] = static_cast<std::int8_t>(route.first);
    map->m_cRouteNext[Sq(s)] = static_cast<std::int8_t>(Sq(route.second));
  }
  map->m_cMap[Sq("c1")] = map->m_cMap[Sq("c2")] = wayValue;
  return sea_snake::AllowedOfMap(std::move(map));
}

struct TStepCase {
  const char* m_pFen;
  int m_iPlies;
  bool m_bWithMap;
  std::int8_t m_cWayValue;
  std::uint8_t m_ucTurnBack;
  const char* m_pStep;  // nullptr: no step chosen
};

// The king must reach d1 with the right parity: with P1 empty, the four
// squares a1-d1 over 11 plies are in step; with the knight on P1 they are
// not, and the king loses a tempo on the triangle ahead (unless the way
// itself crosses a triangle's square, c1 and c2 marked 2). Without a map only the
// parity of the king distance is told.
const TStepCase kStepCases[] = {
    {"7k/8/8/8/8/8/8/K7 w", 11, false, 1, 0, nullptr},
    {"7k/8/8/8/8/8/8/K3n3 w", 11, false, 1, 1, nullptr},
    {"7k/8/8/8/8/8/8/K7 w", 11, true, 1, 0, "b1"},
    {"7k/8/8/8/8/8/8/K3n3 w", 11, true, 1, 1, "b1"},
    {"7k/8/8/8/8/8/8/K3n3 w", 11, true, 2, 0, "b1"},
    // On the approach square with the piece on P1: the king goes for it.
    {"7k/8/8/8/8/8/8/3Kn3 w", 11, true, 1, 0, "e1"},
    {"7k/8/8/8/8/8/8/3Kn3 w", 11, false, 1, 0, "e1"},
};

class SeaSnakeKingStepCase : public ::testing::TestWithParam<TStepCase> {};

TEST_P(SeaSnakeKingStepCase, TellsTheTurnBackAndTheStep) {
  const TStepCase& c = GetParam();
  TRootBoard board(c.m_pFen, c.m_iPlies);
  ASSERT_TRUE(board.IsSetUp());
  SetPattern(board.get());
  const sea_snake::TAllowedSquares map = CorridorMap(c.m_cWayValue);
  const TChessboard kept = *board.get();
  std::uint8_t step = 77;
  bool pawnOnRoute = true;
  const std::uint8_t turnBack =
      sea_snake::ChooseSeaSnakeKingStep(board.get(), c.m_bWithMap ? &map : nullptr, -1, &pawnOnRoute, &step);
  EXPECT_EQ(turnBack, c.m_ucTurnBack);
  if (c.m_pStep != nullptr) {
    EXPECT_EQ(step, Sq(c.m_pStep));
  } else {
    EXPECT_EQ(step, 77) << "no step is chosen by the parity alone";
  }
  if (c.m_bWithMap && c.m_pStep != nullptr && std::string(c.m_pStep) != "e1") {
    EXPECT_FALSE(pawnOnRoute);
  }
  EXPECT_TRUE(std::equal(kept.m_ucSquares, kept.m_ucSquares + 64, board->m_ucSquares));
  EXPECT_EQ(kept.WhiteKingSquare(), board->WhiteKingSquare());
  EXPECT_TRUE(map.m_pMap->m_Lock.IsFree());
}

INSTANTIATE_TEST_SUITE_P(Walks, SeaSnakeKingStepCase, ::testing::ValuesIn(kStepCases));

// Out of step with no triangle within reach: the king should turn back but
// has no square to do it on.
TEST(SeaSnakeKingStep, NoTriangleLeavesNoTurnBackSquare) {
  TRootBoard board("7k/8/8/8/8/8/8/K3n3 w", 11);
  ASSERT_TRUE(board.IsSetUp());
  SetPattern(board.get());
  sea_snake::TAllowedSquares map = CorridorMap();
  for (const char* s : {"c2", "d2"}) {
    map.m_pMap->m_cMap[Sq(s)] = 0;
    map.m_ucSquares[Sq(s)] = 0;
    map.m_cOpen[Sq(s)] = 0;
  }
  std::uint8_t step = 77;
  EXPECT_EQ(sea_snake::ChooseSeaSnakeKingStep(board.get(), &map, -1, nullptr, &step), 1);
  EXPECT_EQ(step, NO_SQUARE);
}

// A White pawn on the king's way is told to the caller.
TEST(SeaSnakeKingStep, AWhitePawnOnTheRouteIsReported) {
  TRootBoard board("7k/8/8/8/8/8/8/K7 w", 11);
  ASSERT_TRUE(board.IsSetUp());
  SetPattern(board.get());
  sea_snake::TAllowedSquares map = CorridorMap();
  // No route recorded at a1: the route is searched, and b2 joins it.
  map.m_pMap->m_cRouteLength[Sq("a1")] = -1;
  map.m_pMap->m_cMap[Sq("b1")] = 0;
  map.m_ucSquares[Sq("b1")] = 0;
  map.m_cOpen[Sq("b1")] = 0;
  map.m_pMap->m_cMap[Sq("b2")] = 1;
  map.m_ucSquares[Sq("b2")] = 1;
  map.m_cOpen[Sq("b2")] = 1;
  board->m_ucSquares[Sq("b2")] = WHITE_PAWN;
  bool pawnOnRoute = false;
  std::uint8_t step = 77;
  sea_snake::ChooseSeaSnakeKingStep(board.get(), &map, -1, &pawnOnRoute, &step);
  EXPECT_TRUE(pawnOnRoute);
  EXPECT_EQ(step, Sq("b2"));
}

struct TFactsCase {
  const char* m_pName;
  const char* m_pFen;
  std::uint8_t m_bParityFromSquare;
  int m_iSquare;  // the square the parity follows, or negative
  std::vector<const char*> m_DetectionSquares;
  std::uint8_t m_bIgnoreMobilePawns;
  std::uint8_t m_ucTurnBack;
};

// What the detection saw changes the step. In step with P1 empty, the king
// walks on; the parity taken from a square at an even distance from P1
// puts it out of step. A Black pawn beside the detection's squares that can
// still step down may change the squares the king needs: the king no
// longer walks straight on, unless such pawns are to be ignored.
const TFactsCase kFactsCases[] = {
    {"plain walk", "7k/8/8/8/8/8/8/K7 w", 0, Sq("e3"), {}, 0, 0},
    {"parity from an even square", "7k/8/8/8/8/8/8/K7 w", 1, Sq("e3"), {}, 0, 1},
    {"parity from an odd square", "7k/8/8/8/8/8/8/K7 w", 1, Sq("e2"), {}, 0, 0},
    {"parity switch without a square", "7k/8/8/8/8/8/8/K7 w", 1, -1, {}, 0, 0},
    {"movable pawn by the squares", "7k/8/8/8/8/8/3p4/K7 w", 0, -1, {"d2"}, 0, 1},
    {"movable pawn ignored", "7k/8/8/8/8/8/3p4/K7 w", 0, -1, {"d2"}, 1, 0},
    {"pawn away from the squares", "7k/8/8/8/8/8/3p4/K7 w", 0, -1, {"g7"}, 0, 0},
};

TEST(SeaSnakeKingStep, FollowsWhatTheDetectionSaw) {
  for (const TFactsCase& c : kFactsCases) {
    SCOPED_TRACE(c.m_pName);
    TRootBoard board(c.m_pFen, 11);
    ASSERT_TRUE(board.IsSetUp());
    SetPattern(board.get());
    TSeaSnakeData& d = sea_snake::PatternOf(board.get());
    d.m_bParityFromSquare = c.m_bParityFromSquare;
    d.m_bIgnoreMobileBlackPawns = c.m_bIgnoreMobilePawns;
    for (const char* s : c.m_DetectionSquares) d.m_DetectionSquares.Add(static_cast<std::uint8_t>(Sq(s)));
    const sea_snake::TAllowedSquares map = CorridorMap();
    std::uint8_t step = 77;
    EXPECT_EQ(sea_snake::ChooseSeaSnakeKingStep(board.get(), &map, c.m_iSquare, nullptr, &step), c.m_ucTurnBack);
    if (c.m_ucTurnBack == 0) {
      EXPECT_EQ(step, Sq("b1"));
    }
  }
}

}  // namespace
