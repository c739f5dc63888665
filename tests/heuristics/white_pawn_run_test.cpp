// Whether a White pawn runs through: the square rule with the squares the
// Black king can really walk to, a lone Black bishop in time or too late,
// and what may stand on and beside the pawn's way.

#include "heuristics/filter/white_pawn_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "move_test_helpers.h"

namespace {

using movetest::TRootBoard;

struct TRunCase {
  const char* name;
  const char* fen;
  int plies;  // odd: White to move
  const char* pawn;
  bool runs;
};

int Square(const char* text) { return (text[0] - 'a') + 8 * (text[1] - '1'); }

TEST(WhitePawnRun, SquareRuleBishopAndPath) {
  const TRunCase cases[] = {
      {"king outside the square", "8/4k3/8/P7/8/8/8/K7 w", 5, "a5", true},
      {"king inside the square", "8/8/3k4/P7/8/8/8/K7 w", 5, "a5", false},
      {"king inside the square on the next file", "8/1k6/8/P7/8/8/8/K7 w", 5, "a5", false},
      {"king inside the square, cut off by a rook", "4k3/8/8/8/P7/8/8/KR6 w", 5, "a4", true},
      {"a Black rook anywhere", "7r/4k3/8/P7/8/8/8/K7 w", 5, "a5", false},
      {"a Black knight", "7n/4k3/8/P7/8/8/8/K7 w", 5, "a5", false},
      {"a White pawn in front", "8/4k3/P7/P7/8/8/8/K7 w", 5, "a5", false},
      {"a Black pawn beside the way", "8/4k3/1p6/P7/8/8/8/K7 w", 5, "a5", false},
      {"a White rook on the way", "8/R7/4k3/P7/8/8/8/K7 w", 5, "a5", true},
      {"a bishop in time", "7b/4k3/8/P7/8/8/8/1K6 w", 5, "a5", false},
      {"a bishop in time, Black to move", "7b/4k3/8/P7/8/8/8/1K6 b", 4, "a5", false},
      {"a bishop too late", "8/P3k3/8/8/8/8/7b/1K6 b", 4, "a7", true},
      {"a bishop of the wrong colour, the pawn on the sixth", "7b/4k3/P7/8/8/8/8/1K6 w", 5, "a6", true},
      {"a bishop guarding the promotion square", "8/4k3/P7/8/8/8/8/K6b w", 5, "a6", false},
  };
  for (const TRunCase& c : cases) {
    TRootBoard b(c.fen, c.plies);
    ASSERT_TRUE(b.IsSetUp()) << c.name;
    unsigned char before[sizeof(TChessboard)];
    std::memcpy(before, b.get(), sizeof before);
    const int s = Square(c.pawn);
    EXPECT_EQ(IsWhitePawnRunUnstoppable(b.get(), FileOf(s), RankOf(s)), c.runs) << c.name;
    EXPECT_EQ(std::memcmp(before, b.get(), sizeof before), 0) << c.name;
  }
}

TEST(WhitePawnRun, KingReachKeepsToSquaresWhiteDoesNotAttack) {
  // The rook on h1 checks the king on h8: the king's square is left out,
  // h7 is the rook's and g7 the bishop's; g8 is free.
  TRootBoard b("7k/8/8/8/8/2B5/4N3/K6R b", 4);
  ASSERT_TRUE(b.IsSetUp());
  TKingReach reach;
  ListBlackKingReachableSquares(b.get(), reach);
  std::string listed;
  for (int i = 0; i < reach.m_ucCount; ++i) listed += movetest::SquareName(reach.m_ucSquares[i]) + " ";
  EXPECT_EQ(std::count(reach.m_ucSquares, reach.m_ucSquares + reach.m_ucCount, Square("h8")), 0) << listed;
  EXPECT_EQ(std::count(reach.m_ucSquares, reach.m_ucSquares + reach.m_ucCount, Square("g8")), 1) << listed;
  EXPECT_EQ(std::count(reach.m_ucSquares, reach.m_ucSquares + reach.m_ucCount, Square("h7")), 0) << listed;
  EXPECT_EQ(std::count(reach.m_ucSquares, reach.m_ucSquares + reach.m_ucCount, Square("g7")), 0) << listed;
  EXPECT_EQ(std::count(reach.m_ucSquares, reach.m_ucSquares + reach.m_ucCount, Square("f8")), 1) << listed;
  EXPECT_EQ(b->m_ucSquares[Square("h8")], BLACK_KING);
}

TEST(WhitePawnRun, BishopDistanceAvoidsSquaresWhereItIsTaken) {
  // From h8 to a7: two moves by d4; with a White rook on d1 taking on d4,
  // three by e5 and b8.
  TRootBoard open("7b/8/8/8/8/7k/8/1K6 w", 5);
  TRootBoard guarded("7b/8/8/8/8/7k/8/1K1R4 w", 5);
  ASSERT_TRUE(open.IsSetUp() && guarded.IsSetUp());
  for (TRootBoard* b : {&open, &guarded}) {
    std::int8_t map[64];
    std::fill(std::begin(map), std::end(map), std::int8_t{-1});
    map[Square("a7")] = 0;
    const std::uint8_t frontier[1] = {static_cast<std::uint8_t>(Square("a7"))};
    FillBlackBishopDistanceMap(b->get(), map, frontier, 1, Square("h8"));
    EXPECT_EQ(map[Square("b6")], 1);
    EXPECT_EQ(map[Square("h8")], b == &open ? 2 : 3);
  }
}

}  // namespace
