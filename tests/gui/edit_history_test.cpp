// The busy sets, the edit history of the shown problem, the replayable
// moves and the history of visited problems.
#include "gui/edit_history.h"

#include <gtest/gtest.h>

#include "gui/busy_state.h"
#include "gui/collection_access.h"
#include "gui/gui_state.h"
#include "problem/chess_problem.h"

namespace {

// One problem shown as the only problem of the collection.
class EditHistory : public ::testing::Test {
 protected:
  // The functions under test work on globals, so each test starts from an empty history and a
  // collection holding only problem 1. The iterator is taken after the insertion, and the shown
  // board is the problem's own start board, not a copy.
  void SetUp() override {
    ClearEditHistory();
    g_ProblemFile.DeleteAllProblems();
    m_pProblem = MakeTwoKingsProblem(1);
    g_ProblemFile.m_mapProblems[1] = m_pProblem;
    g_CurrentProblem = g_ProblemFile.m_mapProblems.begin();
    g_ShownBoard = m_pProblem->m_pStartBoard;
  }
  // The shown board belongs to the problem, so the pointer is dropped before the problems are
  // deleted. The iterator is reset after that, since the element it pointed to is gone. Clearing
  // the busy sets keeps a test that failed halfway from marking problems busy in the next one.
  void TearDown() override {
    ClearEditHistory();
    g_ShownBoard = nullptr;
    g_ProblemFile.DeleteAllProblems();
    g_CurrentProblem = g_ProblemFile.m_mapProblems.end();
    BusyState().m_BusyProblems.m_setIds.clear();
    BusyState().m_StoppingProblems.m_setIds.clear();
  }
  // Not deleted by the fixture itself: the problem sits in g_ProblemFile, which TearDown empties.
  TChessProblem* m_pProblem = nullptr;
};

TEST_F(EditHistory, UndoAndRedoRestorePositionStipulationAndTexts) {
  UndoEdit();  // empty: nothing happens
  RedoEdit();
  EXPECT_TRUE(EditHistoryState().m_RedoStack.empty());
  // The snapshot has to be taken before the edit, because undo brings back what it recorded.
  PushEditSnapshot(m_pProblem->m_pStartBoard, true);
  m_pProblem->m_pStartBoard->m_ucSquares[0] = WHITE_ROOK;
  m_pProblem->m_wsDescription = "changed";
  m_pProblem->m_setTags = {"miniature"};
  // A direct mate in n moves is 2n - 1 plies: 3 moves make 5, and the 3 plies expected after the
  // undo are a mate in 2.
  SetDirectMateMoves(m_pProblem, 3);
  UndoEdit();
  EXPECT_EQ(m_pProblem->m_pStartBoard->m_ucSquares[0], EMPTY);
  EXPECT_EQ(m_pProblem->m_wsDescription, "");
  EXPECT_TRUE(m_pProblem->m_setTags.empty());
  EXPECT_EQ(m_pProblem->m_nPlies, 3);
  // The length is kept both in the problem and in its board, and undo must bring back the two
  // together.
  EXPECT_EQ(m_pProblem->m_pStartBoard->m_usRootPlies, 3);
  ASSERT_EQ(EditHistoryState().m_RedoStack.size(), 1u);
  RedoEdit();
  EXPECT_EQ(m_pProblem->m_pStartBoard->m_ucSquares[0], WHITE_ROOK);
  EXPECT_EQ(m_pProblem->m_wsDescription, "changed");
  EXPECT_EQ(m_pProblem->m_nPlies, 5);
  // A new edit pushed with clearRedo empties the redo stack.
  UndoEdit();
  // The undo just before has put an entry on the redo stack, so it is this push that empties it.
  PushEditSnapshot(m_pProblem->m_pStartBoard, true);
  EXPECT_TRUE(EditHistoryState().m_RedoStack.empty());
}

TEST_F(EditHistory, SnapshotOfAnEvenStipulationRecordsTheOddBelow) {
  // Direct mates have odd lengths, so 4 plies are recorded as 3, a mate in 2.
  m_pProblem->m_nPlies = 4;
  TEditSnapshot snapshot;
  EXPECT_EQ(MakeEditSnapshot(snapshot, m_pProblem->m_pStartBoard).m_nPlies, 3);
}

TEST_F(EditHistory, WhileBusyOnlyDescriptionAndTagChangesApply) {
  PushEditSnapshot(m_pProblem->m_pStartBoard, true, nullptr);
  // Only the text differs from the snapshot, so the undo is let through although the problem is
  // being solved.
  m_pProblem->m_wsDescription = "new text";
  SetCurrentProblemBusy(true);
  EXPECT_TRUE(IsCurrentProblemBusy());
  EXPECT_TRUE(CanUndoEditWhileBusy());
  UndoEdit();
  EXPECT_EQ(m_pProblem->m_wsDescription, "");
  // A position change is refused silently.
  PushEditSnapshot(m_pProblem->m_pStartBoard, true);
  // The snapshot has this square empty, so undoing would now change the position under the running
  // analysis.
  m_pProblem->m_pStartBoard->m_ucSquares[0] = WHITE_ROOK;
  EXPECT_FALSE(CanUndoEditWhileBusy());
  UndoEdit();
  EXPECT_EQ(m_pProblem->m_pStartBoard->m_ucSquares[0], WHITE_ROOK);
  // The refused undo keeps its entry, which can still be used once the solving ends.
  EXPECT_EQ(EditHistoryState().m_UndoStack.size(), 1u);
  SetCurrentProblemBusy(false);
  EXPECT_FALSE(IsCurrentProblemBusy());
}

TEST_F(EditHistory, BusySetsAndStoppingMarks) {
  EXPECT_TRUE(NoProblemBusy());
  SetProblemBusy(true, 7);
  EXPECT_TRUE(IsAnyProblemBusy());
  EXPECT_EQ(CountBusyProblems(), 1u);
  EXPECT_FALSE(IsCurrentProblemBusy());  // 7 is not the shown problem
  // With true as its second argument the question also leaves a stopping mark, but only on a busy
  // problem: 7 gets one, 8 does not.
  EXPECT_TRUE(IsProblemBusy(7, true));
  EXPECT_TRUE(BusyState().m_StoppingProblems.Contains(7));
  EXPECT_FALSE(IsProblemBusy(8, true));
  EXPECT_FALSE(BusyState().m_StoppingProblems.Contains(8));
  // Ending the busy state also removes the stopping mark.
  SetProblemBusy(false, 7);
  EXPECT_FALSE(BusyState().m_StoppingProblems.Contains(7));
  EXPECT_TRUE(NoProblemBusy());
}

TEST_F(EditHistory, PopRedoMoveKeepsTheListOnlyWhenTheMoveMatches) {
  EditHistoryState().m_RedoMoves[1].m_vEntries = {{MakeMove(1, 2), "a"}, {MakeMove(3, 4), "b"}};
  // The last entry is the next move to replay. The extra 0x80 does not prevent the match with 3-4,
  // so only that entry goes.
  PopRedoMove(MakeMove(3, 4, 0x80), -1);
  EXPECT_EQ(EditHistoryState().m_RedoMoves[1].m_vEntries.size(), 1u);
  // Move 5-6 differs from the remaining 1-2, so the whole list is dropped: its moves no longer
  // follow from the position.
  PopRedoMove(MakeMove(5, 6), 1);
  EXPECT_TRUE(EditHistoryState().m_RedoMoves[1].m_vEntries.empty());
  PopRedoMove(MakeMove(5, 6), 1);  // empty: nothing happens
}

TEST_F(EditHistory, VisitingAfterSteppingBackDropsTheForwardPart) {
  EXPECT_EQ(PushProblemHistory(1), 0);
  EXPECT_EQ(PushProblemHistory(2), 1);
  EXPECT_EQ(PushProblemHistory(3), 2);
  // Two steps back from position 2 lead to position 0, problem 1. Visiting 5 then discards 2 and 3
  // and lands on position 1.
  EditHistoryState().m_nProblemHistoryPos -= 2;
  EXPECT_EQ(PushProblemHistory(5), 1);
  EXPECT_EQ(EditHistoryState().m_ProblemHistory, (std::vector<std::int32_t>{1, 5}));
}

}  // namespace
