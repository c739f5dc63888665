// Edits made through the window as a problemist makes them: each edit can be
// undone within its own problem only, and every problem the window can make
// is saved so that the collection opens again with the same problems.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/move_generators.h"
#include "board/reachable_material.h"
#include "command_window_fixture.h"
#include "gui/board_geometry.h"
#include "gui/board_mouse.h"
#include "gui/busy_state.h"
#include "gui/command_ids.h"
#include "gui/edit_history.h"
#include "gui/file_dialogs.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/menus.h"
#include "gui/message_box.h"
#include "gui/settings_file.h"
#include "gui/shown_board.h"
#include "gui/window_state.h"
#include "gui_test_support.h"
#include "problem/chess_problem.h"
#include "problem/position_legality.h"
#include "problem/problem_file.h"
#include "problem/problem_file_reader.h"
#include "problem/problem_file_writer.h"
#include "problem/shown_board_moves.h"
#include "square_names.h"

namespace {

using namespace squarenames;

// A mate in two, a selfmate and three games from the initial position, two
// of them with castling at hand.
const char* const kCollection =
    "UTF-8\n"
    "1 #2\n{\n\tFEN: 4k3/8/8/8/8/8/R7/4K3\n}\n"
    "2 s#3\n{\n\tFEN: 4k3/8/4K3/8/8/8/8/R6R\n}\n"
    "3\n{\n\tW: Ke1 B: Ke8 Moves: e2-e4 e7-e5 Ng1-f3 Ng8-f6 Bf1-c4 Bf8-c5\n}\n"
    "4\n{\n\tFEN: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR Moves:\n}\n"
    "5\n{\n\tW: Ke1 B: Ke8 Moves: e2-e4 e7-e5 Ng1-f3 Nb8-c6 Bf1-c4 Bf8-c5 d2-d3 d7-d6 Bc1-e3 Bc8-e6 Nb1-c3 "
    "Qd8-d7 Qd1-d2 Ng8-f6\n}\n";

std::map<std::int32_t, std::string> Definitions(const TChessProblemFile& collection) {
  std::map<std::int32_t, std::string> texts;
  for (const auto& [id, problem] : collection.m_mapProblems)
    if (problem) texts[id] = ProblemDefinitionText(problem, true);
  return texts;
}

class WindowEdits : public CommandWindowTest {
 protected:
  WindowEdits() { m_nYesNoAnswer = IDNO; }
  std::string CollectionText() const override { return kCollection; }

  // The collection as the file on disk holds it now.
  std::map<std::int32_t, std::string> SavedDefinitions() {
    TChessProblemFile saved;
    try {
      ReadProblemFileInto(m_sPath, saved, false);
    } catch (const std::exception& error) {
      ADD_FAILURE() << "the saved collection does not open: " << error.what() << "\n"
                    << TScratchWorkingDirectory::Read(m_sPath);
    }
    return Definitions(saved);
  }
};

TEST_F(WindowEdits, RedoNeverCrossesProblems) {
  TChessProblem* first = CurrentProblemOrNull();
  ASSERT_EQ(first->m_nId, 1);
  m_Window->OnCommand(CMD_TOGGLE_SETUP_MODE);
  ASSERT_FALSE(IsNotInSetupMode());
  ClickPalette(1, true);
  ClickSquare(d4);
  ASSERT_EQ(first->m_pStartBoard->m_ucSquares[d4], WHITE_QUEEN);
  m_Window->OnCommand(CMD_UNDO_EDIT);
  ASSERT_EQ(first->m_pStartBoard->m_ucSquares[d4], EMPTY);
  ASSERT_EQ(EditHistoryState().m_RedoStack.size(), 1u);

  m_Window->OnCommand(CMD_NEXT_PROBLEM);
  TChessProblem* second = CurrentProblemOrNull();
  ASSERT_EQ(second->m_nId, 2);
  std::uint8_t squares[64];
  std::memcpy(squares, second->m_pStartBoard->m_ucSquares, 64);
  const std::uint16_t plies = second->m_nPlies;
  m_Window->OnCommand(CMD_REDO_EDIT);
  EXPECT_EQ(0, std::memcmp(squares, second->m_pStartBoard->m_ucSquares, 64));
  EXPECT_EQ(second->m_nPlies, plies);
  EXPECT_EQ(second->m_nType, PROBLEM_SELFMATE);
  EXPECT_FALSE(IsCurrentProblemChanged());
  EXPECT_TRUE(EditHistoryState().m_UndoStack.empty());
  EXPECT_TRUE(EditHistoryState().m_RedoStack.empty());
}

TEST_F(WindowEdits, RightClickRemovalInSetupModeCanBeUndone) {
  TChessProblem* problem = CurrentProblemOrNull();
  TChessboard* start = problem->m_pStartBoard;
  m_Window->OnCommand(CMD_TOGGLE_SETUP_MODE);
  ClickPalette(1, true);
  ClickSquare(d4);
  ASSERT_EQ(EditHistoryState().m_UndoStack.size(), 1u);
  const int a2 = 8;
  ClickSquare(a2, Qt::RightButton);
  EXPECT_EQ(start->m_ucSquares[a2], EMPTY);
  EXPECT_EQ(start->m_ucFigureCounts[FC_WHITE_ROOKS], 0);  // the summary follows
  ASSERT_EQ(EditHistoryState().m_UndoStack.size(), 2u);
  m_Window->OnCommand(CMD_UNDO_EDIT);
  EXPECT_EQ(start->m_ucSquares[a2], WHITE_ROOK);
  EXPECT_EQ(start->m_ucSquares[d4], WHITE_QUEEN);  // the edit before stays
  m_Window->OnCommand(CMD_UNDO_EDIT);
  EXPECT_EQ(start->m_ucSquares[d4], EMPTY);
}

// A game that goes on from a set-up position: castling there is saved and
// read back from that position.
TEST_F(WindowEdits, GameFromASetUpPositionReopensWithItsCastling) {
  m_Window->OnCommand(CMD_NEXT_PROBLEM);
  m_Window->OnCommand(CMD_NEXT_PROBLEM);
  TChessProblem* game = CurrentProblemOrNull();
  ASSERT_EQ(game->m_nType, PROBLEM_MOVE_TASK);
  ASSERT_NE(g_ShownBoard, game->m_pStartBoard);
  // Editing the position of a game starts from the position reached.
  m_Window->OnCommand(CMD_TOGGLE_SETUP_MODE);
  ASSERT_EQ(g_ShownBoard, game->m_pStartBoard);
  ASSERT_FALSE(IsNotInSetupMode());
  m_Window->OnCommand(CMD_TOGGLE_SETUP_MODE);
  ASSERT_TRUE(IsNotInSetupMode());
  ASSERT_TRUE(PlayMoveOnShownBoard(e1, g1, 0));  // 0-0
  ASSERT_EQ(g_ShownBoard->m_ucSquares[g1], WHITE_KING);
  const auto before = Definitions(g_ProblemFile);
  m_vMessages.clear();
  m_Window->OnCommand(CMD_SAVE);
  EXPECT_TRUE(m_vMessages.empty()) << m_vMessages.front().m_sText;
  EXPECT_EQ(SavedDefinitions(), before);

  // Through the window: the game shows the castled king again.
  m_sDialogAnswer = m_sPath;
  m_Window->OnCommand(CMD_OPEN_FILE);
  EXPECT_TRUE(m_vMessages.empty()) << m_vMessages.front().m_sText;
  ASSERT_EQ(g_ProblemFile.m_mapProblems.size(), 5u);
  const TChessProblem* reopened = g_ProblemFile.m_mapProblems.at(3);
  EXPECT_EQ(reopened->m_pCurrentBoard->m_ucSquares[g1], WHITE_KING);
  EXPECT_EQ(reopened->m_pCurrentBoard->m_ucSquares[h1 - 2], WHITE_ROOK);
  EXPECT_EQ(reopened->m_pCurrentBoard->m_pParent, reopened->m_pStartBoard);
}

// Seeded random edits of every kind the window offers; after each run the
// collection is saved, and the saved file must give back the same problems.
class WindowEditsProperty : public WindowEdits {
 protected:
  // A legal move of the side to move on the shown board, chosen from the
  // generator's moves, dragged there with the mouse (a promotion to the man
  // of the quarter it is released on). The start position is tested first,
  // as the window tests it before the first move.
  void PlayRandomMove(std::mt19937& random) {
    TChessboard* board = g_ShownBoard;
    const TChessProblem* problem = CurrentProblemOrNull();
    if (!board || !problem || !IsNotInSetupMode() || board->m_usPliesLeft == 0) return;
    if (board == problem->m_pStartBoard) {
      try {
        CheckPositionLegality(board, true);
      } catch (const std::exception&) {
        return;
      }
      if (board->IsWhiteToMove() && board->m_cBlackKingChecker != CHECKER_NONE) return;
    }
    std::vector<TMove> legal;
    TMove moves[MAX_MOVES];
    for (int square = 0; square < 64; ++square) {
      const TFigureCode man = board->m_ucSquares[square];
      if (man == EMPTY || (board->IsWhiteToMove() ? !IsWhite(man) : !IsBlack(man))) continue;
      const std::uint8_t count = board->IsWhiteToMove() ? GenerateWhiteFigureMoves(board, square, moves)
                                                        : GenerateBlackFigureMoves(board, square, moves);
      for (int i = 0; i < count; ++i)
        if (TryMakeMoveOnBoard(board, moves[i])) legal.push_back(moves[i]);
    }
    if (legal.empty()) return;
    // Castling, where the rules allow it, is what a set-up position makes
    // hardest to read back: it is chosen more often than the others.
    TMove move = legal[random() % legal.size()];
    for (const TMove candidate : legal)
      if (KindOf(board->m_ucSquares[candidate.m_ucFrom]) == KIND_KING &&
          (candidate.m_ucTo - candidate.m_ucFrom == 2 || candidate.m_ucFrom - candidate.m_ucTo == 2) &&
          random() % 2 == 0)
        move = candidate;
    const TPixelPoint from = At(move.m_ucFrom);
    TPixelPoint to = BoardCellOrigin(FileOf(move.m_ucTo), RankOf(move.m_ucTo), BoardView().m_bFlipped != 0);
    const bool right = move.PromotionKind() == KIND_ROOK || move.PromotionKind() == KIND_KNIGHT;
    const bool lower = move.PromotionKind() == KIND_BISHOP || move.PromotionKind() == KIND_KNIGHT;
    to.x += right ? 40 : 10;
    to.y += lower ? 40 : 10;
    Send(QEvent::MouseButtonPress, from.x, from.y, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, to.x, to.y, Qt::LeftButton);
  }

  void RandomEdit(std::mt19937& random) {
    const int square = static_cast<int>(random() % 64);
    switch (random() % 16) {
      case 0:
      case 1:
        m_Window->OnCommand(CMD_TOGGLE_SETUP_MODE);
        break;
      case 2:
      case 3:
        ClickPalette(static_cast<int>(random() % 6), random() % 2 == 0);
        ClickSquare(square);
        break;
      case 4: {
        const TPixelPoint from = At(square), to = At(static_cast<int>(random() % 64));
        Send(QEvent::MouseButtonPress, from.x, from.y, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, to.x, to.y, Qt::LeftButton);
        break;
      }
      case 5:
        ClickSquare(square, Qt::RightButton);
        break;
      case 6:
        ChangeStipulation(random() % 2 == 0 ? 1 : -1);
        break;
      case 7:
      case 8:
      case 9:
      case 10:
        PlayRandomMove(random);
        break;
      case 11:
        m_Window->OnCommand(random() % 2 == 0 ? CMD_UNDO_EDIT : CMD_REDO_EDIT);
        break;
      case 12:
        if (random() % 3 == 0) m_Window->OnCommand(random() % 2 == 0 ? CMD_DIRECT_MATE : CMD_SELFMATE);
        break;
      case 13:
        m_nYesNoAnswer = random() % 2 == 0 ? IDYES : IDNO;
        m_Window->OnCommand(random() % 2 == 0 ? CMD_NEXT_PROBLEM : CMD_PREVIOUS_PROBLEM);
        break;
      case 14:
        if (random() % 4 == 0) m_Window->OnCommand(CMD_NEW_PROBLEM);
        break;
      default:
        m_Window->OnCommand(CMD_SAVE);
        break;
    }
  }
};

TEST_F(WindowEditsProperty, EveryProblemTheWindowMakesSurvivesSaveAndReopen) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Each run starts on another problem of the collection.
    for (std::uint32_t i = 0; i < seed % 5; ++i) m_Window->OnCommand(CMD_NEXT_PROBLEM);
    for (int step = 0; step < 60; ++step) {
      RandomEdit(random);
      // Men that no game can bring about are refused by save and reader
      // alike: a problemist takes such an edit back.
      if (const TChessProblem* shown = CurrentProblemOrNull();
          shown && !UnreachableMaterialReason(shown->m_pStartBoard->m_ucSquares).empty())
        m_Window->OnCommand(CMD_UNDO_EDIT);
    }
    // Yes to "save anyway?" when the position exists twice.
    m_nYesNoAnswer = IDYES;
    m_Window->OnCommand(CMD_SAVE);
    const auto before = Definitions(g_ProblemFile);
    ASSERT_EQ(SavedDefinitions(), before);
    // Opened through the window as well: the same problems, no message.
    m_vMessages.clear();
    m_sDialogAnswer = m_sPath;
    m_Window->OnCommand(CMD_OPEN_FILE);
    ASSERT_TRUE(m_vMessages.empty()) << m_vMessages.front().m_sText;
    ASSERT_EQ(Definitions(g_ProblemFile), before);
  }
}

}  // namespace
