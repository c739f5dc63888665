// The start of a solve: what it gives a copy of a problem, and the fresh
// solver state of a search that begins at its true root.

#include "session/solve_start.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "board/engine_settings.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "problem/chess_problem.h"
#include "register/aggregated_temporary_register.h"
#include "test_positions.h"

namespace {

constexpr const char* kRookMate = "4k3/8/8/8/8/8/8/R3K3 w";

TEST(StartCopyAt, GivesTheCopyARegisterOfItsOwnSizedByThePliesAtItsRoot) {
  TEngineSettings settings;
  settings.m_ullTempRegMemLimitMB = 4096;
  const struct {
    std::uint16_t m_usRootPlies;
    std::uint32_t m_uSlots;
  } cases[] = {{5, 0x4000}, {15, 0x80000}, {23, 0x80000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_usRootPlies);
    TChessProblem source(settings);
    ASSERT_TRUE(SetUpPosition(*source.m_pStartBoard, kRookMate, c.m_usRootPlies));
    TAggregatedTemporaryChessboardRegister& sourceReg = GetTemporaryRegister(&source);
    sourceReg.SetSlotCount(0x1000);
    sourceReg.Insert(3, source.m_pStartBoard, true);

    TChessProblem copy(source);
    const TChessboard* start = StartCopyAt(&copy, source.m_pStartBoard);
    EXPECT_EQ(start, copy.m_pStartBoard);
    const TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(&copy);
    EXPECT_NE(&reg, &sourceReg);
    EXPECT_EQ(reg.m_pProblem, &copy);
    EXPECT_EQ(reg.m_uiSlotCount, c.m_uSlots);
    EXPECT_EQ(reg.GetElementsIn(), 0u);
    EXPECT_EQ(sourceReg.m_uiSlotCount, 0x1000u);
    EXPECT_EQ(sourceReg.GetElementsIn(), 1u);
  }
}

// The solver state's fields a fresh solve sets: a mark in each shows whether
// the start reset it.
void MarkSolverState(TChessboard* board) {
  TSearchStatePlain& state = board->m_pSearchContext->m_State.m_Plain;
  state.m_Root.m_uPassHeuristics = 0x55;
  state.m_Thread.m_ucWorkersPerLevel = 3;
  state.m_Line.m_pOwnerNode = board;
}

// A board of a 5-ply root with its plies left, in an analysis of a later
// position or not; whether the start resets its state.
struct TRootSearchCase {
  const char* m_pName;
  std::uint16_t m_usPliesLeft;
  bool m_bPositionAnalysis;
  bool m_bFresh;
};

constexpr TRootSearchCase kRootSearchCases[] = {
    {"true root", 5, false, true},
    {"below the root", 3, false, false},
    {"true root of an analysis", 5, true, false},
};

TEST(StartRootSearch, OnlyATrueRootOutsideAnAnalysisBeginsAFreshSolve) {
  for (const TRootSearchCase& c : kRootSearchCases) {
    SCOPED_TRACE(c.m_pName);
    TChessProblem problem;
    TChessboard* board = problem.m_pStartBoard;
    ASSERT_TRUE(SetUpPosition(*board, kRookMate, 5));
    AttachBoardToSolve(board, &problem);
    problem.m_bPositionAnalysis = c.m_bPositionAnalysis ? 1 : 0;
    board->m_usPliesLeft = c.m_usPliesLeft;
    MarkSolverState(board);
    StartRootSearch(board);
    const TSearchStatePlain& state = board->m_pSearchContext->m_State.m_Plain;
    EXPECT_EQ(state.m_Root.m_uPassHeuristics, c.m_bFresh ? 0u : 0x55u);
    EXPECT_EQ(state.m_Thread.m_ucWorkersPerLevel, c.m_bFresh ? 1 : 3);
    EXPECT_EQ(state.m_Line.m_pOwnerNode, board) << "the line's pointers stay";
  }
}

}  // namespace
