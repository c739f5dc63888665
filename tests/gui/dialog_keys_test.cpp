// Dialogs, keys and menus as a desktop user expects them: a question box
// answered with Enter or Escape, the first-problem key after a discarded
// new problem, a refused thread count, the language tick, the find logs and
// menu items that either work or say that they are not available yet.
#include <gtest/gtest.h>

#include "command_window_fixture.h"

namespace {

class DialogKeys : public CommandWindowTest {};

// A new problem with a change that the user then discards: Ctrl+Home still
// goes to the first problem, not to the one the discarded problem followed.
TEST_F(DialogKeys, FirstProblemKeyAfterADiscardedNewProblemGoesToTheFirst) {
  GoTo(2);
  Command(CMD_NEW_PROBLEM);
  ASSERT_EQ(Shown()->m_nId, 5);
  Shown()->m_wsDescription = "draft";
  m_nYesNoAnswer = IDNO;
  ASSERT_TRUE(PressKey(QKeySequence("Ctrl+Home")));
  EXPECT_EQ(g_ProblemFile.m_mapProblems.count(5), 0u);
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->m_nId, 1);
  EXPECT_EQ(g_ShownBoard, Shown()->m_pStartBoard);
}

}  // namespace
