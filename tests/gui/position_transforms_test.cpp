// Shift, rotate and colour swap of the shown problem's start position by
// their commands, each undone by the edit undo.
#include <gtest/gtest.h>

#include "board/fen_placement.h"
#include "board/figure_codes.h"
#include "board/search_context.h"
#include "command_window_fixture.h"
#include "problem/shown_board_moves.h"

namespace {

// Runs the shift, rotate and colour swap commands on problem 1 and compares the start board's
// placement, and in one test the description, with literal values. Each test calls GoTo(1) first,
// since the commands work on the shown problem. StartPlacement reads the problem's start board,
// not the displayed one, which differs once a move has been played. Refusals are checked through
// the last message box together with an unchanged placement.
class PositionTransforms : public CommandWindowTest {
 protected:
  std::string StartPlacement() { return GetFenString(Shown()->m_pStartBoard, true); }
};

TEST_F(PositionTransforms, ShiftsMoveEveryManAndNeverLoseOne) {
  GoTo(1);  // 4k3/8/4K3/8/8/8/8/Q7
  Command(CMD_SHIFT_RIGHT);
  EXPECT_EQ(StartPlacement(), "5k2/8/5K2/8/8/8/8/1Q6");
  Command(CMD_SHIFT_LEFT);
  EXPECT_EQ(StartPlacement(), "4k3/8/4K3/8/8/8/8/Q7");
  ASSERT_TRUE(m_vMessages.empty());
  // The queen would fall off the a-file, the king off the eighth rank, the
  // queen off the first.
  for (const int command : {CMD_SHIFT_LEFT, CMD_SHIFT_UP, CMD_SHIFT_DOWN}) {
    Command(command);
    EXPECT_EQ(LastMessage(), "The operation is refused: a man would leave the board.");
    EXPECT_EQ(StartPlacement(), "4k3/8/4K3/8/8/8/8/Q7");
  }
  // Five shifts were commanded but two undos empty the stack: the three refused ones recorded no
  // edit.
  for (int i = 0; i < 2; ++i) Command(CMD_UNDO_EDIT);
  EXPECT_TRUE(EditHistoryState().m_UndoStack.empty());
  EXPECT_EQ(StartPlacement(), "4k3/8/4K3/8/8/8/8/Q7");
  Command(CMD_REDO_EDIT);
  EXPECT_EQ(StartPlacement(), "5k2/8/5K2/8/8/8/8/1Q6");
}

TEST_F(PositionTransforms, FourRotationsAndTwoSwapsRestore) {
  GoTo(1);
  Command(CMD_ROTATE_POSITION);
  EXPECT_EQ(Shown()->m_wsDescription, "Rotated 90°: Queen mate by Smith");
  // The queen goes from a1 to a8, so one step is a clockwise quarter turn.
  EXPECT_EQ(Shown()->m_pStartBoard->m_ucSquares[A8], WHITE_QUEEN);
  for (int i = 0; i < 3; ++i) Command(CMD_ROTATE_POSITION);
  EXPECT_EQ(StartPlacement(), "4k3/8/4K3/8/8/8/8/Q7");
  EXPECT_EQ(Shown()->m_wsDescription, "Queen mate by Smith");
  Command(CMD_SWAP_COLOURS);
  // The swap also mirrors the ranks: the white queen on a1 becomes a black one on a8, and the
  // white king on e6 a black one on e3.
  EXPECT_EQ(StartPlacement(), "q7/8/8/8/8/4k3/8/4K3");
  Command(CMD_SWAP_COLOURS);
  EXPECT_EQ(StartPlacement(), "4k3/8/4K3/8/8/8/8/Q7");
  EXPECT_EQ(Shown()->m_wsDescription, "B&Wh.swapped: B&Wh.swapped: Queen mate by Smith");
  Command(CMD_UNDO_EDIT);
  EXPECT_EQ(Shown()->m_wsDescription, "B&Wh.swapped: Queen mate by Smith");
}

TEST_F(PositionTransforms, MovesPlayedAreTakenBackOnlyAfterOk) {
  GoTo(1);  // 4k3/8/4K3/8/8/8/8/Q7
  ASSERT_TRUE(TryMakeMoveOnBoard(g_ShownBoard, MakeMove(A1, A2)));
  ShowBoard(ChildSlotOf(g_ShownBoard), false, true);
  m_nOkCancelAnswer = IDCANCEL;
  Command(CMD_SHIFT_RIGHT);
  EXPECT_EQ(LastMessage(),
            "Operation will be performed on a starting position of the problem. Do you want to continue?");
  // Cancel must leave the played move on the board and record no edit.
  EXPECT_NE(g_ShownBoard, Shown()->m_pStartBoard);
  EXPECT_TRUE(EditHistoryState().m_UndoStack.empty());
  m_nOkCancelAnswer = IDOK;
  Command(CMD_SHIFT_RIGHT);
  EXPECT_EQ(g_ShownBoard, Shown()->m_pStartBoard);
  EXPECT_EQ(StartPlacement(), "5k2/8/5K2/8/8/8/8/1Q6");
}

TEST_F(PositionTransforms, RefusedWhileTheProblemIsSolved) {
  GoTo(1);
  // The busy marks are set by hand, so the refusal is tested without a solve running.
  BusyState().m_BusyProblems.m_setIds.insert(1);
  BusyState().m_bShownProblemBusy = 1;
  Command(CMD_ROTATE_POSITION);
  EXPECT_EQ(LastMessage(), "Analysis pending - position modification is not possible");
  EXPECT_EQ(StartPlacement(), "4k3/8/4K3/8/8/8/8/Q7");
}

}  // namespace
