// Variants, tags and the description edited through the window as a
// problemist does it, and what a save keeps of them.
#include "gui/variants.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>
#include <cstring>
#include <mutex>

#include "command_window_fixture.h"
#include "gui/board_mouse.h"
#include "gui/busy_state.h"
#include "gui/variant_menus.h"
#include "problem/problem_file.h"
#include "problem/variant_text.h"
#include "search/progress_snapshot.h"
#include "square_names.h"

namespace {

using namespace squarenames;

// Drives the window by menu commands and text typed into its boxes, then checks the problem in
// memory, the shown board and, after a save, the file read back. Moves played on the board are
// stored as named variants; showing a variant returns to the start position and puts its moves on
// the redo list, where stepping forward replays them. Message boxes are collected in m_vMessages,
// so a question is checked by its text or by the count not growing. Redo entries are counted under
// their mutex, and without a current problem the count is 0.
std::size_t RedoCount() {
  std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
  const TChessProblem* problem = CurrentProblemOrNull();
  return problem ? EditHistoryState().m_RedoMoves[problem->m_nId].m_vEntries.size() : 0;
}

std::vector<std::string> MoveTexts(const TVariant& variant) {
  std::vector<std::string> texts;
  for (const TVariantMove& move : variant.m_vMoves) texts.push_back(move.m_sText);
  return texts;
}

class Variants : public CommandWindowTest {
 protected:
  // Problem 1 is the one shown when a test begins, and the move texts expected below, such as
  // Rh1-h2, depend on its position. Problem 2 is there for the tests that move between problems.
  std::string CollectionText() const override {
    return "UTF-8\n"
           "1 #2\n{\n\tFEN: k7/8/1K6/8/8/8/8/7R\n}\n"
           "2 #2\n{\n\tFEN: 4k3/8/4K3/8/8/8/8/R7\n}\n";
  }

  // Looked up anew at each call, so after a switch it gives the other problem, while a pointer
  // taken earlier still means the first one.
  TChessProblem* Problem() { return CurrentProblemOrNull(); }

  // The rook waits on h2, the king has only b8, and the rook mates on h8: three half-moves, the
  // full length of a mate in two. A failed ASSERT here leaves only this helper, not the test that
  // called it.
  void PlayKeyLine() {
    ASSERT_TRUE(PlayMoveOnShownBoard(h1, h2, 0));
    ASSERT_TRUE(PlayMoveOnShownBoard(a8, b8, 0));
    ASSERT_TRUE(PlayMoveOnShownBoard(h2, h8, 0));
  }
};

// One long session in which each step builds on the variants and the shown line left by the step
// before, so the order of the blocks matters.
TEST_F(Variants, StoredShownRenamedDeletedAndSaved) {
  TChessProblem* problem = Problem();
  // The moves played become the main variant.
  PlayKeyLine();
  // The squares are copied because the shown board changes with the undos that follow; the copy is
  // what the replay must reach again.
  std::uint8_t mated[64];
  std::memcpy(mated, g_ShownBoard->m_ucSquares, 64);
  m_Window->OnCommand(CMD_SAVE_MAIN_VARIANT);
  ASSERT_EQ(problem->m_mapVariants.count("Main variant"), 1u);
  EXPECT_EQ(MoveTexts(problem->m_mapVariants["Main variant"]),
            (std::vector<std::string>{"Rh1-h2", "Ka8-b8", "Rh2-h8"}));

  // Another line stored under a typed name; braces and blanks are dropped.
  for (int i = 0; i < 3; ++i) m_Window->OnCommand(CMD_UNDO_MOVE);
  ASSERT_TRUE(PlayMoveOnShownBoard(h1, h7, 0));
  ASSERT_TRUE(PlayMoveOnShownBoard(a8, b8, 0));
  m_Window->OnCommand(CMD_SAVE_VARIANT);
  TypeIntoBox(WindowState().m_pVariantCombo, " {Side} ");
  EXPECT_EQ(WindowState().m_pVariantCombo, nullptr);
  ASSERT_EQ(problem->m_mapVariants.count("Side"), 1u);
  EXPECT_EQ(MoveTexts(problem->m_mapVariants["Side"]), (std::vector<std::string>{"Rh1-h7", "Ka8-b8"}));

  // Show main variant: the start position, the variant on the redo list,
  // replayed by Page Down to the mate.
  m_Window->OnCommand(CMD_SHOW_MAIN_VARIANT);
  EXPECT_EQ(g_ShownBoard, problem->m_pStartBoard);
  EXPECT_EQ(RedoCount(), 3u);
  for (int i = 0; i < 3; ++i) PressKey(QKeySequence(Qt::Key_PageDown));
  EXPECT_EQ(0, std::memcmp(mated, g_ShownBoard->m_ucSquares, 64));

  // Show a variant by name.
  m_Window->OnCommand(CMD_SHOW_VARIANT);
  TypeIntoBox(WindowState().m_pVariantCombo, "Side");
  EXPECT_EQ(g_ShownBoard, problem->m_pStartBoard);
  EXPECT_EQ(RedoCount(), 2u);

  // Rename the variant the line follows further than the main one.
  PressKey(QKeySequence(Qt::Key_PageDown));
  // Main starts with Rh1-h2 and Side with Rh1-h7, so after one step forward the played line agrees
  // with Side for one move and with Main for none.
  ASSERT_EQ(VariantFollowedBeyondMain(), std::optional<std::string>("Side"));
  // With no variant named in advance, the rename command has to find the followed one by itself,
  // which the box's text then shows.
  VariantBoxState().m_ToRename.reset();
  m_Window->OnCommand(CMD_RENAME_VARIANT);
  ASSERT_NE(WindowState().m_pVariantCombo, nullptr);
  EXPECT_EQ(WindowState().m_pVariantCombo->currentText().toStdString(), "Side");
  TypeIntoBox(WindowState().m_pVariantCombo, "Try");
  EXPECT_EQ(problem->m_mapVariants.count("Side"), 0u);
  ASSERT_EQ(problem->m_mapVariants.count("Try"), 1u);
  EXPECT_EQ(problem->m_mapVariants["Try"].m_wsName, "Try");

  // Renaming onto an existing name is refused and keeps both.
  VariantBoxState().m_ToRename = "Try";
  m_Window->OnCommand(CMD_RENAME_VARIANT);
  TypeIntoBox(WindowState().m_pVariantCombo, "Main variant");
  ASSERT_FALSE(m_vMessages.empty());
  EXPECT_EQ(m_vMessages.back().m_sText,
            "Cannot rename variant \"Try\" to \"Main variant\" (such variant already exists)");
  EXPECT_EQ(problem->m_mapVariants.size(), 2u);

  // Delete, after the question.
  m_Window->OnCommand(CMD_REMOVE_VARIANT);
  TypeIntoBox(WindowState().m_pVariantCombo, "Try");
  EXPECT_EQ(m_vMessages.back().m_sText, "Do you really want to delete variant \"Try\"?");
  EXPECT_EQ(problem->m_mapVariants.count("Try"), 0u);
  // A name that no variant has.
  m_Window->OnCommand(CMD_REMOVE_VARIANT);
  TypeIntoBox(WindowState().m_pVariantCombo, "Nothing");
  EXPECT_EQ(m_vMessages.back().m_sText, "An error occurred");

  // The deletion can be undone like any edit.
  m_Window->OnCommand(CMD_UNDO_EDIT);
  // The failed deletion of "Nothing" came in between, yet one undo brings "Try" back: a failed
  // attempt leaves no undo step of its own.
  EXPECT_EQ(problem->m_mapVariants.count("Try"), 1u);

  m_Window->OnCommand(CMD_SAVE);
  const TChessProblemFile saved = ReadSaved();
  ASSERT_EQ(saved.m_mapProblems.count(1), 1u);
  const TChessProblem* reread = saved.m_mapProblems.at(1);
  ASSERT_EQ(reread->m_mapVariants.count("Main variant"), 1u);
  EXPECT_EQ(MoveTexts(reread->m_mapVariants.at("Main variant")),
            (std::vector<std::string>{"Rh1-h2", "Ka8-b8", "Rh2-h8"}));
  EXPECT_EQ(reread->m_mapVariants.count("Try"), 1u);
}

TEST_F(Variants, StoringAskBeforeOverwritingAndNotTwice) {
  TChessProblem* problem = Problem();
  PlayKeyLine();
  m_Window->OnCommand(CMD_SAVE_MAIN_VARIANT);
  const std::size_t messages = m_vMessages.size();
  // The same line again: nothing asked, nothing stored again; the box stays.
  m_Window->OnCommand(CMD_SAVE_VARIANT);
  TypeIntoBox(WindowState().m_pVariantCombo, "Main variant");
  // An unchanged message count is the proof that no question was asked.
  EXPECT_EQ(m_vMessages.size(), messages);
  EXPECT_NE(WindowState().m_pVariantCombo, nullptr);
  TypeIntoBox(WindowState().m_pVariantCombo, "", Qt::Key_Escape);
  EXPECT_EQ(WindowState().m_pVariantCombo, nullptr);
  // Another line under the same name asks; No keeps the old one.
  m_Window->OnCommand(CMD_UNDO_MOVE);
  m_nYesNoAnswer = IDNO;
  m_Window->OnCommand(CMD_SAVE_VARIANT);
  TypeIntoBox(WindowState().m_pVariantCombo, "Main variant");
  ASSERT_EQ(m_vMessages.size(), messages + 1);
  EXPECT_EQ(m_vMessages.back().m_sText, "Variant \"Main variant\" already exists. Do you want to overwrite it?\n");
  EXPECT_EQ(problem->m_mapVariants["Main variant"].m_vMoves.size(), 3u);
}

// Calls ShowVariant directly with variants that playing on the board could not produce, to see
// what is kept of a bad line and of one that is too long.
TEST_F(Variants, InvalidOrTooLongStoredVariants) {
  TChessProblem* problem = Problem();
  // After Rh1-h2 the rook has left h1 and it is Black's turn, so the second move cannot be played.
  // The valid first move is not kept either: the start board is shown and the redo list is empty.
  TVariant bad{"Bad", {{MakeMove(h1, h2, 0), "Rh1-h2", ""}, {MakeMove(h1, h8, 0), "Rh1-h8", ""}}};
  EXPECT_FALSE(ShowVariant(bad, true, false, true));
  ASSERT_FALSE(m_vMessages.empty());
  EXPECT_EQ(m_vMessages.back().m_sText, "Move Rh1-h8 in the stored variant is invalid");
  EXPECT_EQ(g_ShownBoard, problem->m_pStartBoard);
  EXPECT_EQ(RedoCount(), 0u);
  // Five moves for a mate in two: the three that fit are replayed.
  TVariant longer{"Long",
                  {{MakeMove(h1, h2, 0), "Rh1-h2", ""},
                   {MakeMove(a8, b8, 0), "Ka8-b8", ""},
                   {MakeMove(h2, h7, 0), "Rh2-h7", ""},
                   {MakeMove(b8, a8, 0), "Kb8-a8", ""},
                   {MakeMove(h7, h8, 0), "Rh7-h8", ""}}};
  // Cutting the line short still counts as success. A mate in two has room for three half-moves,
  // so the last two of the five are dropped and the status text tells the number kept.
  EXPECT_TRUE(ShowVariant(longer, true, false, true));
  EXPECT_EQ(GetStatusText(), "The stored variant is too long: 3 moves");
  EXPECT_EQ(RedoCount(), 3u);
}

// The engine searches on a busy problem's start board and the slots below
// it: neither the Show Variant box nor the moves panel's context menu plays
// a variant there; once the solve is over, the menu plays it.
TEST_F(Variants, NoVariantIsPlayedOnABusyProblemsBoards) {
  TChessProblem* problem = Problem();
  PlayKeyLine();
  m_Window->OnCommand(CMD_SAVE_MAIN_VARIANT);
  for (int i = 0; i < 3; ++i) m_Window->OnCommand(CMD_UNDO_MOVE);
  TChessboard* start = problem->m_pStartBoard;
  ASSERT_EQ(g_ShownBoard, start);
  const std::size_t redo = RedoCount();
  // Copies by value, since the pointers lead to the live boards. The child slot is the board below
  // the start, where a first move would be played.
  const TChessboard startBefore = *start;
  const TChessboard childBefore = *ChildSlotForWindow(start);
  // Checks the squares of both boards and also the plies left and the heuristic bits, so a variant
  // that was played and taken back would still be noticed if it changed those. The gesture's name
  // tells which attempt failed.
  const auto expectBoardsUntouched = [&](const char* gesture) {
    EXPECT_EQ(g_ShownBoard, start) << gesture;
    EXPECT_EQ(RedoCount(), redo) << gesture;
    const TChessboard* child = ChildSlotForWindow(start);
    EXPECT_EQ(0, std::memcmp(start->m_ucSquares, startBefore.m_ucSquares, 64)) << gesture;
    EXPECT_EQ(start->m_uiSpecialHeuristics, startBefore.m_uiSpecialHeuristics) << gesture;
    EXPECT_EQ(start->m_usPliesLeft, startBefore.m_usPliesLeft) << gesture;
    EXPECT_EQ(0, std::memcmp(child->m_ucSquares, childBefore.m_ucSquares, 64)) << gesture;
    EXPECT_EQ(child->m_usPliesLeft, childBefore.m_usPliesLeft) << gesture;
  };

  // The problem is only marked as busy and no search runs, so any change to the boards must come
  // from the window.
  BusyState().m_BusyProblems.m_setIds.insert(problem->m_nId);
  const TVariant main = problem->m_mapVariants.at("Main variant");
  EXPECT_FALSE(ShowVariant(main, true, false, true));
  expectBoardsUntouched("the Show Variant box");
  // The menu's entries are filled in by hand, as no menu is opened; the command for the first item
  // then refers to index 0 of both lists.
  VariantMenuItems().m_vNames = {"Main variant"};
  VariantMenuItems().m_vMoves = {"2. Rh2-h8"};
  m_Window->OnCommand(CMD_VARIANT_ITEM_FIRST);
  expectBoardsUntouched("the context menu");

  BusyState().m_BusyProblems.m_setIds.erase(problem->m_nId);
  // The same command with the same entries now works, which shows that the busy mark stopped it
  // before and not a badly filled menu.
  m_Window->OnCommand(CMD_VARIANT_ITEM_FIRST);
  EXPECT_NE(g_ShownBoard, start);
}

// Unlike showing a variant, which leaves its moves waiting on the redo list, the animation plays
// them all and ends on the mate.
TEST_F(Variants, AnimationEndsOnTheLastPositionWithAnEmptyRedoList) {
  TChessProblem* problem = Problem();
  PlayKeyLine();
  std::uint8_t mated[64];
  std::memcpy(mated, g_ShownBoard->m_ucSquares, 64);
  m_Window->OnCommand(CMD_SAVE_MAIN_VARIANT);
  m_Window->OnCommand(CMD_ANIMATE_MAIN_VARIANT);
  EXPECT_EQ(Presentation().m_ucVariant.load(), 1);
  // The animation goes on after the command has returned and needs the event loop, so events are
  // handled in each round. The 100 rounds sleep 50 ms each, which gives it at least five seconds
  // before the test fails instead of hanging.
  for (int i = 0; i < 100 && Presentation().m_ucVariant.load() != 0; ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(50);
  }
  EXPECT_EQ(Presentation().m_ucVariant.load(), 0);
  EXPECT_EQ(0, std::memcmp(mated, g_ShownBoard->m_ucSquares, 64));
  EXPECT_EQ(RedoCount(), 0u);
  EXPECT_NE(g_ShownBoard, problem->m_pStartBoard);
}

// The window keeps one set of known tags for the whole collection beside each problem's own, and
// the question about a new tag depends on the shared set.
TEST_F(Variants, TagsAddedRemovedAndSaved) {
  TChessProblem* problem = Problem();
  m_Window->OnCommand(CMD_TAG_ADD);
  TypeIntoBox(WindowState().m_pTagCombo, "miniature");
  ASSERT_FALSE(m_vMessages.empty());
  EXPECT_EQ(m_vMessages.back().m_sText, "Are you sure you want to create a new tag:\nminiature");
  EXPECT_EQ(problem->m_setTags.count("miniature"), 1u);
  EXPECT_EQ(g_AllTags.count("miniature"), 1u);
  // A known tag on another problem: no question.
  m_Window->OnCommand(CMD_NEXT_PROBLEM);
  const std::size_t messages = m_vMessages.size();
  m_Window->OnCommand(CMD_TAG_ADD);
  TypeIntoBox(WindowState().m_pTagCombo, "miniature");
  EXPECT_EQ(m_vMessages.size(), messages);
  EXPECT_EQ(Problem()->m_setTags.count("miniature"), 1u);
  // Removing one of two uses keeps the tag known; the last use forgets it.
  m_Window->OnCommand(CMD_TAG_REMOVE);
  TypeIntoBox(WindowState().m_pTagCombo, "miniature");
  EXPECT_EQ(Problem()->m_setTags.count("miniature"), 0u);
  // Problem 1 still carries the tag, so taking it off problem 2 must not remove it from the known
  // ones.
  EXPECT_EQ(g_AllTags.count("miniature"), 1u);
  // Without tags the remove box does not open.
  m_Window->OnCommand(CMD_TAG_REMOVE);
  EXPECT_EQ(WindowState().m_pTagCombo, nullptr);
  EXPECT_EQ(m_vMessages.back().m_sText, "No tags are assigned to this problem");
  // Save is given once on each of the two problems, so the file read back must show the tag on the
  // first and its removal on the second.
  m_Window->OnCommand(CMD_SAVE);
  m_Window->OnCommand(CMD_FIRST_PROBLEM);
  m_Window->OnCommand(CMD_SAVE);
  const TChessProblemFile saved = ReadSaved();
  EXPECT_EQ(saved.m_mapProblems.at(1)->m_setTags.count("miniature"), 1u);
  EXPECT_EQ(saved.m_mapProblems.at(2)->m_setTags.count("miniature"), 0u);
}

// Escape must leave the description as it was, while Enter stores the text and closes the box.
TEST_F(Variants, DescriptionEditedCancelledAndSaved) {
  TChessProblem* problem = Problem();
  m_Window->OnCommand(CMD_EDIT_DESCRIPTION);
  ASSERT_TRUE(WindowState().m_bDescriptionEditOpen);
  TypeIntoBox(WindowState().m_pDescriptionEdit, "Dropped", Qt::Key_Escape);
  EXPECT_EQ(problem->m_wsDescription, "");
  m_Window->OnCommand(CMD_EDIT_DESCRIPTION);
  QLineEdit* box = WindowState().m_pDescriptionEdit;
  ASSERT_NE(box, nullptr);
  TypeIntoBox(box, "A. Composer, 2026");
  EXPECT_FALSE(WindowState().m_bDescriptionEditOpen);
  EXPECT_EQ(problem->m_wsDescription, "A. Composer, 2026");
  m_Window->OnCommand(CMD_SAVE);
  const TChessProblemFile saved = ReadSaved();
  EXPECT_EQ(saved.m_mapProblems.at(1)->m_wsDescription, "A. Composer, 2026");
  // The edit is one undo step.
  m_Window->OnCommand(CMD_UNDO_EDIT);
  // One undo clears the whole text, not its last letter, and the save in between has not emptied
  // the undo history.
  EXPECT_EQ(problem->m_wsDescription, "");
}

// The same move is refused a comment while it is merely played and accepts one once it is stored
// as part of a variant.
TEST_F(Variants, CommentOnTheLastMoveOfAVariant) {
  TChessProblem* problem = Problem();
  ASSERT_TRUE(PlayMoveOnShownBoard(h1, h2, 0));
  m_Window->OnCommand(CMD_COMMENT_LAST_MOVE);
  EXPECT_EQ(m_vMessages.back().m_sText, "You can add comments only to moves that belong to a variant");
  m_Window->OnCommand(CMD_SAVE_MAIN_VARIANT);
  m_Window->OnCommand(CMD_COMMENT_LAST_MOVE);
  ASSERT_TRUE(WindowState().m_bCommentEditOpen);
  TypeIntoBox(WindowState().m_pCommentEdit, "quiet [key]");
  // Only the closing bracket is dropped, with a message; the rest of the comment is stored,
  // including the opening bracket.
  EXPECT_EQ(problem->m_mapVariants["Main variant"].m_vMoves[0].m_wsComment, "quiet [key");
  EXPECT_EQ(m_vMessages.back().m_sText, "Komentarze nie mogą zawierać znaku ']'");
}

TEST_F(Variants, ProblemNumberBoxGoesToTheTypedNumber) {
  m_Window->OnCommand(CMD_PROBLEM_NUMBER);
  ASSERT_NE(WindowState().m_pProblemListCombo, nullptr);
  TypeIntoBox(WindowState().m_pProblemListCombo, "7");
  EXPECT_NE(WindowState().m_pProblemListCombo, nullptr);  // no problem 7: stays open
  EXPECT_EQ(Problem()->m_nId, 1);
  // The number is read from the front and the letters after it are ignored, so "2nd" goes to
  // problem 2 and the box closes.
  TypeIntoBox(WindowState().m_pProblemListCombo, "2nd");
  EXPECT_EQ(WindowState().m_pProblemListCombo, nullptr);
  EXPECT_EQ(Problem()->m_nId, 2);
}

}  // namespace
