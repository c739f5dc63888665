/*
 * Switches the window between editing a problem's start position and working with it, and keeps
 * the setup status line. ToggleSetupMode does both directions, told apart by m_bPositionFixed and
 * by whether the start board is the one shown. LeaveSetupModeToSolve checks the position first and
 * then leaves through ToggleSetupMode. The status line runs the same two checks while the user
 * edits, so a refusal can be seen before leaving. RefuseSetupPlacement screens a single placement.
 */
#include "gui/setup_mode.h"

#include <cstring>
#include <exception>
#include <mutex>
#include <string>

#include "board/board_summary.h"
#include "board/global_register_registry.h"
#include "board/line_rights.h"
#include "board/reachable_material.h"
#include "gui/busy_state.h"
#include "gui/control_refresh.h"
#include "gui/edit_history.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/shown_board.h"
#include "gui/status_text.h"
#include "gui/tablebase_lookup.h"
#include "gui/window_state.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/position_legality.h"
#include "register/solved_positions_store.h"

namespace {

// The plies of the start position setup mode installs: White to move.
std::uint16_t SetupPlies(const TChessProblem* problem) {
  // Gives the largest odd number not above m_nPlies, so that White makes both the first and the
  // last move: 3 stays 3, and 4 becomes 3. It relies on m_nPlies being at least 1.
  return static_cast<std::uint16_t>(((problem->m_nPlies + 1) & ~1u) - 1);
}

// Why the position set up cannot be solved; empty when it can.
std::string SetupRefusal(const TChessProblem* problem, const TChessboard* board) {
  // The material is examined only when the first check passes, so at most one reason comes back.
  if (std::string reason = StartPositionRefusal(board, SetupPlies(problem)); !reason.empty()) return reason;
  return UnreachableMaterialReason(board->m_ucSquares);
}

// What the precalculated data say of the set-up position with White to
// move: "  DB: #n", "  No checkmate in this position", or nothing when they
// hold no answer (no data, castling or en passant possible, Black in check).
// Positions of more than five men besides the kings are asked of their
// extended type's data.
std::string PrecalculatedVerdictText(const TChessboard* shown) {
  // A copy, because the summary is recomputed below and the shown board must not change.
  TChessboard board = *shown;
  board.m_pSearchContext = nullptr;
  // The summary has to be computed before the tests on the next line, which ask about checks and
  // rights. A board whose summary fails gets no verdict.
  if (!board.IsWhiteToMove() || !RecomputeChessboardSummary(&board, false)) return {};
  if (board.m_cBlackKingChecker != CHECKER_NONE || !HasNoCastlingOrEnPassantRights(&board)) return {};
  // The pin stays in scope until the function returns, so it covers the reading of the answer.
  // Position type 0 has no ordinary register and goes to the extended one.
  const TGlobalRegisterPin reg(GetPosTypeForRegister(&board) != 0 ? GetGlobalRegister(&board)
                                                                  : GetExtendedGlobalRegister(board.m_ucSquares, true));
  if (!reg) return {};
  const TGlobalRegisterAnswer answer = ReadGlobalRegisterPlies(reg->IsMateByIndex(&board));
  if (answer.m_Verdict == TGlobalRegisterVerdict::Mate) return "  DB: #" + std::to_string(answer.Moves());
  if (answer.m_Verdict == TGlobalRegisterVerdict::NoMate) return "  No checkmate in this position";
  return {};
}

std::string SetupStatusText() {
  if (!g_ShownBoard) return {};
  int white = 0, black = 0;
  for (std::uint8_t code : g_ShownBoard->m_ucSquares) {
    if (code == EMPTY) continue;
    // The kings are counted too, so king and queen against a bare king shows as "2+1".
    if (code & WHITE)
      ++white;
    else
      ++black;
  }
  std::string text = std::to_string(white) + "+" + std::to_string(black) + PrecalculatedVerdictText(g_ShownBoard);
  // What Start would refuse is named at once, not only when setup ends.
  if (const TChessProblem* problem = ProblemOf(g_ShownBoard)) {
    // Unlike SetupRefusal, which stops at the first reason, the status line can show this one and
    // the material one together.
    if (const std::string reason = StartPositionRefusal(g_ShownBoard, SetupPlies(problem)); !reason.empty())
      text += "  " +
              std::string(PickLanguageText("Niepoprawna pozycja: ", "Invalid position: ", "Неправильна позиція: ")) +
              reason;
  }
  if (const std::string reason = UnreachableMaterialReason(g_ShownBoard->m_ucSquares); !reason.empty())
    text += "  " + reason;
  return text;
}

}  // namespace

// Returns true only when setup mode was left with an accepted position. Entering it also returns
// false, as do a busy engine and a refused position, so a caller that must tell these apart has to
// ask for the mode itself.
bool ToggleSetupMode() {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem || !g_ShownBoard) return false;
  // Step 1: refuse while the engine analyses the position.
  if (IsCurrentProblemBusy()) {
    ShowMessageBox(g_MainWindow,
                   PickLanguageText("Narzędzie jest niedostępne, gdy silnik analizuje pozycję",
                                    "The tool is unavailable when engine is analysing a position",
                                    "Інструмент недоступний, поки рушій аналізує позицію"),
                   CaptionInformation(), MB_ICONINFORMATION);
    return false;
  }
  TChessboard* start = problem->m_pStartBoard;
  // The start board must also be the one shown; with another board on screen the call goes on to
  // the entering branch.
  if (!WindowState().m_bPositionFixed && g_ShownBoard == start) {
    // Step 2: leaving setup mode; the mode is left even when the position is refused.
    bool result = true;
    // SetupStartPosition reports an unacceptable position by throwing. The error is shown here and
    // not passed on, so the steps below still run.
    try {
      SetupStartPosition(start, SetupPlies(problem), true);
    } catch (const std::exception& error) {
      ShowMessageBox(g_MainWindow, error.what(), CaptionError(), MB_ICONWARNING);
      result = false;
    }
    // Tested after the setup, but shown only when the setup raised no error, so the user gets one
    // box for the position.
    if (const std::string reason = UnreachableMaterialReason(start->m_ucSquares); result && !reason.empty()) {
      ShowMessageBox(g_MainWindow, reason, CaptionError(), MB_ICONWARNING);
      result = false;
    }
    WindowState().m_bPositionFixed = 1;
    // The store follows the edited position even when it was refused: what it
    // held belongs to the position before the edit.
    try {
      SetStartPosition(SolvedPositionsOf(problem), start, nullptr);
    } catch (const std::exception& error) {
      ShowMessageBox(g_MainWindow, error.what(), CaptionError(), MB_ICONWARNING);
    }
    // A refused position is not sent to the tablebase.
    if (result) StartWindowTablebaseQuery(start);
    SetStatusText("");
    RefreshControls();
    InvalidateMainWindow(true);
    return result;
  }
  // Step 3: entering setup mode.
  WindowState().m_bPositionFixed = 0;
  {
    // The inner block releases the mutex before the question below is shown, so it is not held
    // while the user decides.
    std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
    // The undone moves belong to the position before the edit and could not be replayed on a
    // changed one.
    EditHistoryState().m_RedoMoves[problem->m_nId].m_vEntries.clear();
  }
  // Only a move task whose current board has gone beyond the start has moves to lose; otherwise
  // the start board is shown without asking.
  if (problem->m_nType == PROBLEM_MOVE_TASK && problem->m_pCurrentBoard && problem->m_pCurrentBoard != start) {
    if (ShowMessageBox(g_MainWindow,
                       PickLanguageText("Czy na pewno chcesz zacząć edycję bieżącej pozycji?\n(wszystkie wykonane "
                                        "dotąd ruchy zostaną w takim przypadku utracone)",
                                        "Do you really want to start editting current position?\n(all the moves made "
                                        "so far will be lost in such case)",
                                        "Ви дійсно бажаєте почати редагування поточної позиції?\n(усі зроблені досі "
                                        "ходи в такому разі буде втрачено)"),
                       CaptionQuestion(), MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
      // Copies the 64 squares alone, so the summary of the start board is out of date until it is
      // recomputed on the next line.
      std::memcpy(start->m_ucSquares, problem->m_pCurrentBoard->m_ucSquares, 64);
      RecomputeChessboardSummary(start, false);
      ShowBoard(start, false, false);
    }
  } else {
    ShowBoard(start, false, false);
  }
  ShowSetupStatus();
  RefreshControls();
  InvalidateMainWindow(true);
  return false;
}

void ShowSetupStatus() {
  if (!g_ShownBoard) return;
  // Hands over the function and not its result, so the text is composed from the board shown when
  // it is called.
  SetComposedStatusText(SetupStatusText);
}

bool LeaveSetupModeToSolve() {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem || IsNotInSetupMode()) return false;
  // Checked before the toggle because ToggleSetupMode leaves setup mode even when it refuses. Here
  // a refused position keeps the user in setup mode, with the status line renewed.
  if (const std::string reason = SetupRefusal(problem, problem->m_pStartBoard); !reason.empty()) {
    ShowMessageBox(g_MainWindow, reason, CaptionError(), MB_ICONWARNING);
    ShowSetupStatus();
    return false;
  }
  return ToggleSetupMode() && IsNotInSetupMode();
}

// Returns true when the placement is refused, after telling the user why; nothing is placed or
// removed here.
bool RefuseSetupPlacement(const TChessboard* board, int square, TFigureCode code, int from) {
  switch (PlacementRefusal(board->m_ucSquares, square, code, from)) {
    case TPlacementRefusal::NONE:
      return false;
    case TPlacementRefusal::PAWN_ON_EDGE_RANK:
      ShowMessageBox(
          g_MainWindow,
          PickLanguageText("Pion nie może stać na 1. ani 8. linii.", "A pawn cannot stand on the 1st or 8th rank.",
                           "Пішак не може стояти на 1-й чи 8-й горизонталі."),
          CaptionInformation(), MB_ICONINFORMATION);
      return true;
    case TPlacementRefusal::SECOND_KING:
      ShowMessageBox(
          g_MainWindow,
          PickLanguageText("Na szachownicy może stać tylko jeden król każdego koloru.",
                           "There can be only one king of each colour.", "Може бути лише один король кожного кольору."),
          CaptionInformation(), MB_ICONINFORMATION);
      return true;
  }
  return false;
}
