// The shown board and the setup editor's copy: what showing a board keeps in
// step, which changes count as unsaved, and discarding them.
#include "gui/shown_board.h"

#include <algorithm>

#include "board/search_context.h"
#include "problem/shown_board_moves.h"
#include "shown_problem_fixture.h"

namespace {

using ShownBoard = ShownProblemTest;

TEST_F(ShownBoard, ShowingABoardMakesItTheProblemsCurrentBoard) {
  TChessProblem* problem = Show(MakeFenProblem(7, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  EXPECT_EQ(g_ShownBoard, problem->m_pStartBoard);
  EXPECT_EQ(problem->m_pCurrentBoard, problem->m_pStartBoard);
  EXPECT_EQ(problem->m_pfnBoardSwitch, &OnProblemBoardSwitch);
  EXPECT_EQ(ShownBoardState().m_pLastShownProblem, problem);
  ASSERT_TRUE(TryMakeMoveOnBoard(problem->m_pStartBoard, MakeMove(8, 48)));
  TChessboard* next = ChildSlotOf(problem->m_pStartBoard);
  ShowBoard(next, false, false);
  EXPECT_EQ(problem->m_pCurrentBoard, next);
  // The engine resets a problem to its start board through the callback.
  problem->m_pfnBoardSwitch(problem);
  EXPECT_EQ(g_ShownBoard, problem->m_pStartBoard);
  ShownBoardState().m_bSolverThreadStarting.store(1);
  ShowBoard(next, true, true);
  EXPECT_EQ(ShownBoardState().m_bSolverThreadStarting.load(), 0);
}

TEST_F(ShownBoard, TablebaseAnswerForAnOlderPositionCausesNoRepaint) {
  Show(MakeFenProblem(7, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  std::string fen = GetFenString(g_ShownBoard, false);
  std::replace(fen.begin(), fen.end(), ' ', '_');
  EXPECT_TRUE(OnTablebaseAnswer(fen, 1));
  EXPECT_FALSE(OnTablebaseAnswer(fen, 0));
  EXPECT_FALSE(OnTablebaseAnswer("4k3/8/8/8/8/8/1R6/4K3_w_-_-_0_1", 1));
}

TEST_F(ShownBoard, ChangesAgainstTheEditorCopy) {
  TChessProblem* problem = Show(MakeFenProblem(7, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  EXPECT_FALSE(IsCurrentProblemChanged());
  problem->m_wsDescription = "A. Author";
  EXPECT_TRUE(IsCurrentProblemChanged());
  problem->m_wsDescription.clear();
  problem->m_setTags.insert("miniature");
  EXPECT_TRUE(IsCurrentProblemChanged());
  problem->m_setTags.clear();
  problem->m_mapVariants["Main variant"] = TVariant{"Main variant", {}};
  EXPECT_TRUE(IsCurrentProblemChanged());
  problem->m_mapVariants.clear();
  SetDirectMateMoves(problem, 3);
  EXPECT_TRUE(IsCurrentProblemChanged());
  SetDirectMateMoves(problem, 2);
  problem->m_pStartBoard->m_ucSquares[8] = EMPTY;
  EXPECT_TRUE(IsCurrentProblemChanged());

  // Reverting gives everything back.
  problem->m_wsDescription = "changed";
  SetDirectMateMoves(problem, 5);
  EXPECT_FALSE(RevertCurrentProblemToEditorCopy());
  EXPECT_FALSE(IsCurrentProblemChanged());
  EXPECT_EQ(problem->m_pStartBoard->m_ucSquares[8], WHITE_ROOK);
  EXPECT_EQ(problem->m_nPlies, 3);
  EXPECT_EQ(problem->m_pStartBoard->m_usPliesLeft, 3);
  EXPECT_EQ(problem->m_pStartBoard->m_ucFigureCounts[FC_WHITE_ROOKS], 1);
}

TEST_F(ShownBoard, RevertingANewProblemRemovesIt) {
  Show(MakeFenProblem(1, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  Show(MakeFenProblem(2, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 2));
  LoadProblemIntoEditor(true);
  PushProblemHistory(1);
  PushProblemHistory(2);
  EXPECT_TRUE(RevertCurrentProblemToEditorCopy());
  EXPECT_EQ(g_ProblemFile.m_mapProblems.size(), 1u);
  ASSERT_NE(CurrentProblemOrNull(), nullptr);
  EXPECT_EQ(CurrentProblemOrNull()->m_nId, 1);
  EXPECT_EQ(g_ShownBoard, CurrentProblemOrNull()->m_pStartBoard);
  EXPECT_EQ(std::count(EditHistoryState().m_ProblemHistory.begin(), EditHistoryState().m_ProblemHistory.end(), 2), 0);
  // The only problem of a collection: the collection becomes empty.
  LoadProblemIntoEditor(true);
  EXPECT_TRUE(RevertCurrentProblemToEditorCopy());
  EXPECT_TRUE(g_ProblemFile.m_mapProblems.empty());
  EXPECT_EQ(CurrentProblemOrNull(), nullptr);
  EXPECT_EQ(GetLastProblemId(), -1);
}

TEST_F(ShownBoard, FindTextLosesBlanksOnlyAroundAValidFen) {
  std::string text = "  4k3/8/8/8/8/8/R7/4K3 w - - 0 1 ";
  EXPECT_TRUE(TrimFindTextIfFen(text));
  EXPECT_EQ(text, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1");
  std::string words = " Loyd ";
  EXPECT_FALSE(TrimFindTextIfFen(words));
  EXPECT_EQ(words, " Loyd ");
}

}  // namespace
