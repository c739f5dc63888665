// Edits of a problem's start position: colour swap, rotation, shifts and the
// stipulation, with the descriptions they leave.

#include "problem/position_edits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "problem/chess_problem.h"
#include "problem/fen.h"

namespace {

std::unique_ptr<TChessProblem> ProblemAt(const std::string& fen, const std::string& description = "Loyd") {
  auto problem = std::make_unique<TChessProblem>();
  bool castling = false, enPassant = false;
  EXPECT_TRUE(ParseFen(problem->m_pStartBoard, fen, castling, enPassant)) << fen;
  problem->m_wsDescription = description;
  return problem;
}

std::string Placement(const TChessProblem& problem) { return GetFenString(problem.m_pStartBoard, true); }

TEST(PositionEdits, SwapColoursTwiceRestoresThePosition) {
  auto problem = ProblemAt("8/8/8/8/8/2k5/1p6/K2Q4");
  SwapProblemColours(problem.get());
  EXPECT_EQ(Placement(*problem), "k2q4/1P6/2K5/8/8/8/8/8");
  EXPECT_EQ(problem->m_wsDescription, "B&Wh.swapped: Loyd");
  // The summary follows the new squares.
  EXPECT_EQ(problem->m_pStartBoard->m_cWhiteKingFile, 2);
  EXPECT_EQ(problem->m_pStartBoard->m_cWhiteKingRank, 5);
  SwapProblemColours(problem.get());
  EXPECT_EQ(Placement(*problem), "8/8/8/8/8/2k5/1p6/K2Q4");
  EXPECT_EQ(problem->m_wsDescription, "B&Wh.swapped: B&Wh.swapped: Loyd");
}

TEST(PositionEdits, FourRotationsRestorePositionAndDescription) {
  auto problem = ProblemAt("7k/8/8/8/8/8/8/K6R");
  RotateProblemPosition(problem.get());
  // a1 goes to a8, h1 to a1, h8 to h1.
  EXPECT_EQ(Placement(*problem), "K7/8/8/8/8/8/8/R6k");
  EXPECT_EQ(problem->m_wsDescription, "Rotated 90\xC2\xB0: Loyd");
  RotateProblemPosition(problem.get());
  EXPECT_EQ(problem->m_wsDescription, "Rotated 180\xC2\xB0: Loyd");
  RotateProblemPosition(problem.get());
  EXPECT_EQ(problem->m_wsDescription, "Rotated 270\xC2\xB0: Loyd");
  RotateProblemPosition(problem.get());
  EXPECT_EQ(Placement(*problem), "7k/8/8/8/8/8/8/K6R");
  EXPECT_EQ(problem->m_wsDescription, "Loyd");
}

TEST(PositionEdits, RotationDescriptions) {
  struct TCase {
    const char* m_szBefore;
    const char* m_szAfter;
  };
  const TCase cases[] = {
      {"Rotated 45\xC2\xB0: Loyd", "Rotated 90\xC2\xB0: Rotated 45\xC2\xB0: Loyd"},
      {"Rotated by hand", "Rotated 90\xC2\xB0: Rotated by hand"},
      {"Rotated 90\xC2\xB0 without colon", "Rotated 90\xC2\xB0 without colon"},
      {"", "Rotated 90\xC2\xB0: "},
  };
  for (const TCase& c : cases) {
    auto problem = ProblemAt("7k/8/8/8/8/8/8/K7", c.m_szBefore);
    RotateProblemPosition(problem.get());
    EXPECT_EQ(problem->m_wsDescription, c.m_szAfter);
  }
}

TEST(PositionEdits, ShiftsLoseMenPushedOffTheBoard) {
  struct TCase {
    int m_iStep;
    const char* m_szAfter;
  };
  const TCase cases[] = {
      {-1, "6k1/8/8/8/8/8/8/6R1"},  // the king on a1 is lost
      {1, "8/8/8/8/8/8/8/1K6"},    {8, "8/8/8/8/8/8/K6R/8"},  {-8, "8/7k/8/8/8/8/8/8"},
      {3, "8/8/8/8/8/8/8/3K4"},    {9, "7k/8/8/8/8/8/8/K6R"},  // no such step
  };
  for (const TCase& c : cases) {
    auto problem = ProblemAt("7k/8/8/8/8/8/8/K6R", "Loyd");
    ShiftProblemPosition(problem.get(), c.m_iStep);
    EXPECT_EQ(Placement(*problem), c.m_szAfter) << c.m_iStep;
    EXPECT_EQ(problem->m_wsDescription, "Loyd");
  }
}

TEST(PositionEdits, StipulationStaysWithinRange) {
  struct TCase {
    std::uint16_t m_usPlies;
    int m_iMoves;
    std::uint16_t m_usAfter;
  };
  const TCase cases[] = {{595, 10, 599}, {5, -10, 1}, {3, 10, 23}, {23, -10, 3}, {599, 30000, 599}, {1, -30000, 1}};
  for (const TCase& c : cases) {
    auto problem = ProblemAt("7k/8/8/8/8/8/8/K6R");
    problem->m_nPlies = c.m_usPlies;
    ChangeStipulation(problem.get(), c.m_iMoves);
    EXPECT_EQ(problem->m_nPlies, c.m_usAfter);
    EXPECT_EQ(problem->m_nCurrentPlies, c.m_usAfter);
    EXPECT_EQ(problem->m_pStartBoard->m_usPliesLeft, c.m_usAfter);
    EXPECT_EQ(problem->m_pStartBoard->m_usRootPlies, c.m_usAfter);
  }
}

}  // namespace
