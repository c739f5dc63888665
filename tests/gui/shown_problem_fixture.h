#pragma once
// A collection of problems made from FEN texts, one of them shown on the main
// window's board, with message boxes answered by the test and recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/busy_state.h"
#include "gui/collection_access.h"
#include "gui/edit_history.h"
#include "gui/gui_state.h"
#include "gui/main_window_painting.h"
#include "gui/message_box.h"
#include "gui/shown_board.h"
#include "gui/status_text.h"
#include "gui/window_state.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/problem_file.h"

// A direct mate in `moves` from the placement of a FEN text.
inline TChessProblem* MakeFenProblem(std::int32_t id, const char* fen, std::uint16_t moves) {
  auto* problem = new TChessProblem();
  problem->m_nId = id;
  TChessboard* board = problem->m_pStartBoard;
  bool castlingRestricted = false, enPassant = false;
  EXPECT_TRUE(ParseFen(board, fen, castlingRestricted, enPassant)) << fen;
  SetDirectMateMoves(problem, moves);
  board->m_usPliesLeft = board->m_usRootPlies = problem->m_nPlies;
  return problem;
}

class ShownProblemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowState();
    SetMessageBoxHook([this](const TMessageBoxCall& call) {
      m_vMessages.push_back(call);
      return m_nAnswer;
    });
  }
  void TearDown() override {
    SetMessageBoxHook({});
    ResetWindowState();
  }

  // Adds the problem to the collection and shows its start board.
  TChessProblem* Show(TChessProblem* problem) {
    g_ProblemFile.InsertProblem(problem);
    g_CurrentProblem = g_ProblemFile.m_mapProblems.find(problem->m_nId);
    ShowBoard(problem->m_pStartBoard, false, false);
    LoadProblemIntoEditor(false);
    return problem;
  }

  static void ResetWindowState() {
    ClearEditHistory();
    g_ShownBoard = nullptr;
    ShownBoardState().m_pLastShownProblem = nullptr;
    g_ProblemFile.DeleteAllProblems();
    g_CurrentProblem = g_ProblemFile.m_mapProblems.end();
    BusyState().m_BusyProblems.m_setIds.clear();
    BusyState().m_StoppingProblems.m_setIds.clear();
    BusyState().m_bShownProblemBusy = 0;
    PaintSync().m_bWindowReady.store(1);
    WindowState().m_bPositionFixed = 1;
    BoardView().m_bFlipped = 0;
    BoardView().m_cSelectedSquare = BoardView().m_cHoverSquare = BoardView().m_cDragSquare = -1;
    BoardView().m_bHoverTargetIllegal = BoardView().m_bHoverPromotion = 0;
    SetupPalette().m_HeldFigure = 0;
    MovesPanel().m_ucDetailsTab = 0;
    // Texts are checked in English, whatever language a test before left.
    g_LanguageId.store(LANGUAGE_ENGLISH);
    SetStatusText("");
  }

  std::vector<TMessageBoxCall> m_vMessages;
  int m_nAnswer = IDOK;
};
