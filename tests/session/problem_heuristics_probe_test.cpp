// The heuristics the root would choose for a problem, asked on a copy of it.

#include <gtest/gtest.h>

#include "board/chessboard.h"
#include "installed_layer_hooks.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "session/problem_heuristics_probe.h"

namespace {

using movetest::Sq;

// The probe runs the root's choice: the search and the heuristics answer.
class ProblemHeuristicsProbe : public TInstalledLayerHooks {};

TEST_F(ProblemHeuristicsProbe, WorksOnACopyAndFailsQuietly) {
  TChessProblem problem;
  bool castling = false, enPassant = false;
  ASSERT_TRUE(ParseFen(problem.m_pStartBoard, "4k3/8/8/8/8/8/8/R3K3", castling, enPassant));
  problem.m_pStartBoard->m_usPliesLeft = problem.m_pStartBoard->m_usRootPlies = 3;
  problem.m_pStartBoard->m_uiSpecialHeuristics = 0x10;
  EXPECT_EQ(ProbeProblemHeuristics(&problem, nullptr), 0u);
  EXPECT_EQ(problem.m_pStartBoard->m_uiSpecialHeuristics, 0x10u);
  EXPECT_EQ(problem.m_pStartBoard->m_ucSquares[0], WHITE_ROOK);
  // A start position that cannot be solved (Black in check, White to move).
  problem.m_pStartBoard->m_ucSquares[Sq("e8")] = EMPTY;
  problem.m_pStartBoard->m_ucSquares[Sq("a8")] = BLACK_KING;
  EXPECT_EQ(ProbeProblemHeuristics(&problem, nullptr), 0u);
}

}  // namespace
