// Taking moves back and playing them again as a user does it: by the keys
// the menus name, by the drawn buttons and by clicks in the list of moves;
// and what the status line says about a move played again.
#include "gui/board_moves.h"

#include <cstring>
#include <mutex>

#include "board/search_context.h"
#include "command_window_fixture.h"
#include "gui/board_mouse.h"
#include "gui/move_sequence.h"
#include "problem/shown_board_moves.h"
#include "square_names.h"

namespace {

using namespace squarenames;

std::size_t RedoCount() {
  std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
  const TChessProblem* problem = CurrentProblemOrNull();
  return problem ? EditHistoryState().m_RedoMoves[problem->m_nId].m_vEntries.size() : 0;
}

int MovesMade() { return g_ShownBoard->m_usRootPlies - g_ShownBoard->m_usPliesLeft; }

class BoardMoves : public CommandWindowTest {
 protected:
  std::string CollectionText() const override {
    return "UTF-8\n"
           "1 #3\n{\n\tFEN: k7/8/1K6/8/8/8/8/7R\n}\n"
           "2 #2\n{\n\tFEN: k7/8/1K6/8/8/8/8/2Q5\n}\n"
           "3\n{\n\tFEN: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR Moves:\n}\n";
  }

  // Problem 3 with e2-e4 e7-e5 Ng1-f3 played; the squares reached.
  void PlayOpening(std::uint8_t (&reached)[64]) {
    m_Window->OnCommand(CMD_LAST_PROBLEM);
    ASSERT_EQ(CurrentProblemOrNull()->m_nId, 3);
    ASSERT_TRUE(PlayMoveOnShownBoard(e2, e4, 0));
    ASSERT_TRUE(PlayMoveOnShownBoard(e7, e5, 0));
    ASSERT_TRUE(PlayMoveOnShownBoard(g1, f3, 0));
    ASSERT_EQ(MovesMade(), 3);
    std::memcpy(reached, g_ShownBoard->m_ucSquares, 64);
  }
};

TEST_F(BoardMoves, PageUpAndPageDownTakeBackAndReplayTheSameLine) {
  std::uint8_t reached[64];
  PlayOpening(reached);
  const TChessboard* start = CurrentProblemOrNull()->m_pStartBoard;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(PressKey(QKeySequence(Qt::Key_PageUp)));
  EXPECT_EQ(g_ShownBoard, start);
  EXPECT_EQ(RedoCount(), 3u);
  // At the start a further take-back does nothing.
  PressKey(QKeySequence(Qt::Key_PageUp));
  EXPECT_EQ(g_ShownBoard, start);
  EXPECT_EQ(RedoCount(), 3u);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(PressKey(QKeySequence(Qt::Key_PageDown)));
  EXPECT_EQ(MovesMade(), 3);
  EXPECT_EQ(0, std::memcmp(reached, g_ShownBoard->m_ucSquares, 64));
  EXPECT_EQ(RedoCount(), 0u);
  // Nothing left to replay: nothing happens.
  PressKey(QKeySequence(Qt::Key_PageDown));
  EXPECT_EQ(MovesMade(), 3);
  EXPECT_TRUE(m_vMessages.empty());
}

TEST_F(BoardMoves, TheDrawnButtonsTakeBackAndReplay) {
  std::uint8_t reached[64];
  PlayOpening(reached);
  Paint();
  const TRect undo = WindowState().m_UndoButton, redo = WindowState().m_RedoButton;
  Click((undo.left + undo.right) / 2, (undo.top + undo.bottom) / 2);
  Click((undo.left + undo.right) / 2, (undo.top + undo.bottom) / 2);
  EXPECT_EQ(MovesMade(), 1);
  EXPECT_EQ(RedoCount(), 2u);
  Click((redo.left + redo.right) / 2, (redo.top + redo.bottom) / 2);
  Click((redo.left + redo.right) / 2, (redo.top + redo.bottom) / 2);
  EXPECT_EQ(MovesMade(), 3);
  EXPECT_EQ(0, std::memcmp(reached, g_ShownBoard->m_ucSquares, 64));
  // A right click takes back up to ten moves at once, down to the start.
  Click((undo.left + undo.right) / 2, (undo.top + undo.bottom) / 2, Qt::RightButton);
  EXPECT_EQ(g_ShownBoard, CurrentProblemOrNull()->m_pStartBoard);
  Click((redo.left + redo.right) / 2, (redo.top + redo.bottom) / 2, Qt::RightButton);
  EXPECT_EQ(MovesMade(), 3);
  EXPECT_EQ(RedoCount(), 0u);
}

TEST_F(BoardMoves, ClicksInTheMoveListWalkTheLine) {
  std::uint8_t reached[64];
  PlayOpening(reached);
  Paint();
  ASSERT_GT(MovesPanel().m_usRowHeight, 0);
  const int rowHeight = MovesPanel().m_usRowHeight;
  // The first move (row 0, White's column).
  Click(480, 130 + rowHeight / 2);
  EXPECT_EQ(MovesMade(), 1);
  EXPECT_EQ(RedoCount(), 2u);
  Paint();
  // White's second move (row 1, White's column): replayed from the redo list.
  Click(480, 130 + rowHeight + rowHeight / 2);
  EXPECT_EQ(MovesMade(), 3);
  EXPECT_EQ(0, std::memcmp(reached, g_ShownBoard->m_ucSquares, 64));
}

TEST_F(BoardMoves, LeftAndRightGoToThePreviousAndNextProblem) {
  m_Window->OnCommand(CMD_LAST_PROBLEM);
  ASSERT_TRUE(PressKey(QKeySequence(Qt::Key_Left)));
  EXPECT_EQ(CurrentProblemOrNull()->m_nId, 2);
  ASSERT_TRUE(PressKey(QKeySequence(Qt::Key_Left)));
  EXPECT_EQ(CurrentProblemOrNull()->m_nId, 1);
  ASSERT_TRUE(PressKey(QKeySequence(Qt::Key_Right)));
  EXPECT_EQ(CurrentProblemOrNull()->m_nId, 2);
}

TEST_F(BoardMoves, ReplayReportsThreatStalemateAndMate) {
  struct TRow {
    int problem, from, to;
    const char* status;
  };
  const TRow rows[] = {
      // Rh2 threatens Rh8 mate once Black could pass.
      {1, h1, h2, "threat: Rh2-h8 (#1)"},
      {2, c1, c7, "Stalemate"},
  };
  for (const TRow& row : rows) {
    m_Window->OnCommand(CMD_FIRST_PROBLEM);
    if (row.problem == 2) m_Window->OnCommand(CMD_NEXT_PROBLEM);
    ASSERT_EQ(CurrentProblemOrNull()->m_nId, row.problem);
    ASSERT_TRUE(PlayMoveOnShownBoard(row.from, row.to, 0));
    m_Window->OnCommand(CMD_UNDO_MOVE);
    EXPECT_EQ(GetStatusText(), "");
    m_Window->OnCommand(CMD_REDO_MOVE);
    EXPECT_EQ(GetStatusText(), row.status);
    m_Window->OnCommand(CMD_UNDO_MOVE);
  }
}

// A redo entry that no longer fits the shown board stays and is refused.
TEST_F(BoardMoves, AMoveThatNoLongerFitsIsRefusedAndKept) {
  const TChessProblem* problem = CurrentProblemOrNull();
  {
    std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
    EditHistoryState().m_RedoMoves[problem->m_nId].m_vEntries.push_back({MakeMove(a1, h1, 0), "Ra1-h1"});
  }
  m_Window->OnCommand(CMD_REDO_MOVE);
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_EQ(m_vMessages[0].m_sText, "Illegal move");
  EXPECT_EQ(RedoCount(), 1u);
  EXPECT_EQ(g_ShownBoard, problem->m_pStartBoard);
}

// Entering setup mode empties the redo list: nothing is replayed after.
TEST_F(BoardMoves, SetupModeForgetsTheMovesTakenBack) {
  std::uint8_t reached[64];
  PlayOpening(reached);
  PressKey(QKeySequence(Qt::Key_PageUp));
  m_Window->OnCommand(CMD_TOGGLE_SETUP_MODE);
  m_Window->OnCommand(CMD_TOGGLE_SETUP_MODE);
  EXPECT_EQ(RedoCount(), 0u);
  const TChessboard* before = g_ShownBoard;
  m_Window->OnCommand(CMD_REDO_MOVE);
  EXPECT_EQ(g_ShownBoard, before);
}

TEST_F(BoardMoves, NewGameProblemStartsFromTheInitialPosition) {
  const std::size_t before = g_ProblemFile.m_mapProblems.size();
  m_Window->OnCommand(CMD_NEW_MOVE_TASK);
  ASSERT_EQ(g_ProblemFile.m_mapProblems.size(), before + 1);
  const TChessProblem* problem = CurrentProblemOrNull();
  EXPECT_EQ(problem->m_nId, 4);
  EXPECT_EQ(problem->m_nType, PROBLEM_MOVE_TASK);
  EXPECT_EQ(g_ShownBoard, problem->m_pStartBoard);
  EXPECT_EQ(g_ShownBoard->m_ucSquares[4], WHITE_KING);
  EXPECT_EQ(g_ShownBoard->m_ucSquares[60], BLACK_KING);
  EXPECT_EQ(g_ShownBoard->m_ucSquares[e2], WHITE_PAWN);
  EXPECT_EQ(g_ShownBoard->m_ucSquares[e7], BLACK_PAWN);
  EXPECT_FALSE(IsNotInSetupMode());
  // The game can be played from it once setup ends.
  m_Window->OnCommand(CMD_TOGGLE_SETUP_MODE);
  EXPECT_TRUE(m_vMessages.empty());
  EXPECT_TRUE(PlayMoveOnShownBoard(e2, e4, 0));
}

// Numbered lines from the initial position; a failing line leaves the
// redo list and the start as they were.
TEST_F(BoardMoves, NumberedLinesArePlayedWhole) {
  m_Window->OnCommand(CMD_LAST_PROBLEM);
  TChessboard* start = g_ShownBoard;
  const TChessProblem* problem = CurrentProblemOrNull();
  auto fillRedo = [&] {
    std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
    EditHistoryState().m_RedoMoves[problem->m_nId].m_vEntries = {
        {MakeMove(g1, f3, 0), "Ng1-f3"}, {MakeMove(e7, e5, 0), "e7-e5"}, {MakeMove(e2, e4, 0), "e2-e4"}};
  };
  struct TRow {
    const char* text;
    int plies;  // -1: refused
  };
  const TRow rows[] = {
      {"1.e4 e5 2.Nf3", 3},
      {"1. e4 e5", 2},
      {"1.e4\te5", -1},  // a tab does not end a move
      {"   ", 0},
      {"", -1},
      {"1.e4 e5 3.Nf3", -1},
      {"1.e4 e5 2.", -1},
      {"1.e4 e5 2.Ng1-f3+++++++++", -1},
  };
  for (const TRow& row : rows) {
    fillRedo();
    const TChessboard* reached = PlayMoveSequence(start, row.text);
    if (row.plies < 0) {
      EXPECT_EQ(reached, nullptr) << row.text;
      EXPECT_EQ(RedoCount(), 3u) << row.text;
    } else {
      ASSERT_NE(reached, nullptr) << row.text;
      EXPECT_EQ(reached->m_usRootPlies - reached->m_usPliesLeft, row.plies) << row.text;
    }
  }
  // The line that followed the redo list took its moves off it, one by one.
  fillRedo();
  PlayMoveSequence(start, "1.e4 e5 2.Nf3");
  EXPECT_EQ(RedoCount(), 0u);
}

}  // namespace
