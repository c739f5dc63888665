#include "gui/setup_mode.h"

#include <cstring>
#include <exception>
#include <mutex>
#include <string>

#include "board/board_summary.h"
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

bool ToggleSetupMode() {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem || !g_ShownBoard) return false;
  // Step 1.
  if (IsCurrentProblemBusy()) {
    ShowMessageBox(g_MainWindow,
                   PickLanguageText("Narzędzie jest niedostępne, gdy silnik analizuje pozycję",
                                    "The tool is unavailable when engine is analysing a position",
                                    "Інструмент недоступний, поки рушій аналізує позицію"),
                   CaptionInformation(), MB_ICONINFORMATION);
    return false;
  }
  TChessboard* start = problem->m_pStartBoard;
  if (!WindowState().m_bPositionFixed && g_ShownBoard == start) {
    // Step 2: leaving setup mode; the mode is left even when the position is refused.
    bool result = true;
    try {
      SetupStartPosition(start, static_cast<std::uint16_t>(((problem->m_nPlies + 1) & ~1u) - 1), true);
    } catch (const std::exception& error) {
      ShowMessageBox(g_MainWindow, error.what(), CaptionError(), MB_ICONWARNING);
      result = false;
    }
    if (const std::string reason = UnreachableMaterialReason(start->m_ucSquares); result && !reason.empty()) {
      ShowMessageBox(g_MainWindow, reason, CaptionError(), MB_ICONWARNING);
      result = false;
    }
    WindowState().m_bPositionFixed = 1;
    // The store follows the edited position even when it was refused: what it
    // held belongs to the position before the edit.
    try {
      SetStartPosition(problem->m_SolvedPositions, start, nullptr);
    } catch (const std::exception& error) {
      ShowMessageBox(g_MainWindow, error.what(), CaptionError(), MB_ICONWARNING);
    }
    if (result) StartWindowTablebaseQuery(start);
    SetStatusText("");
    RefreshControls();
    InvalidateMainWindow(true);
    return result;
  }
  // Step 3: entering setup mode.
  WindowState().m_bPositionFixed = 0;
  {
    std::lock_guard<std::mutex> guard(g_RedoMovesMutex);
    g_RedoMoves[problem->m_nId].m_vEntries.clear();
  }
  if (problem->m_nType == PROBLEM_MOVE_TASK && problem->m_pCurrentBoard && problem->m_pCurrentBoard != start) {
    if (ShowMessageBox(g_MainWindow,
                       PickLanguageText("Czy na pewno chcesz zacząć edycję bieżącej pozycji?\n(wszystkie wykonane "
                                        "dotąd ruchy zostaną w takim przypadku utracone)",
                                        "Do you really want to start editting current position?\n(all the moves made "
                                        "so far will be lost in such case)",
                                        "Ви дійсно бажаєте почати редагування поточної позиції?\n(усі зроблені досі "
                                        "ходи в такому разі буде втрачено)"),
                       CaptionQuestion(), MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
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

namespace {

std::string SetupStatusText() {
  if (!g_ShownBoard) return {};
  int white = 0, black = 0;
  for (std::uint8_t code : g_ShownBoard->m_ucSquares) {
    if (code == EMPTY) continue;
    if (code & WHITE)
      ++white;
    else
      ++black;
  }
  // TODO(global register): the verdict of precalculated data ("  DB: #n").
  std::string text = std::to_string(white) + "+" + std::to_string(black);
  // Men that no game can bring about are named at once, not only when setup ends.
  if (const std::string reason = UnreachableMaterialReason(g_ShownBoard->m_ucSquares); !reason.empty())
    text += "  " + reason;
  return text;
}

}  // namespace

void ShowSetupStatus() {
  if (!g_ShownBoard) return;
  SetComposedStatusText(SetupStatusText);
}
