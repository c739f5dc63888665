#include "gui/shown_board.h"

#include <cstring>

#include "gui/control_refresh.h"
#include "gui/gui_state.h"
#include "gui/message_box.h"

TEditorCopy g_EditorCopy;
TChessProblem* g_LastShownProblem = nullptr;
std::uint8_t g_bProblemListOpen = 0;

void ShowBoard(TChessboard* board, bool releaseSolverStart, bool noLookup) {
  (void)releaseSolverStart;
  (void)noLookup;
  g_ShownBoard = board;
  if (board && board->m_pProblem) {
    board->m_pProblem->m_pCurrentBoard = board;
    board->m_pProblem->m_pfnBoardSwitch = &OnProblemBoardSwitch;
    g_LastShownProblem = board->m_pProblem;
  }
  RefreshControls();
}

void OnProblemBoardSwitch(TChessProblem* problem) {
  if (problem == CurrentProblemOrNull()) g_ShownBoard = problem->m_pStartBoard;
}

void LoadProblemIntoEditor(bool newProblem) {
  if (newProblem) {
    g_EditorCopy.m_nType = -1;
    g_EditorCopy.m_nMoves = 0;
    g_EditorCopy.m_wsDescription = "New Problem";
    g_EditorCopy.m_bNewProblem = 1;
    g_EditorCopy.m_setTags.clear();
    g_EditorCopy.m_mapVariants.clear();
    return;
  }
  const TChessProblem* problem = CurrentProblemOrNull();
  if (!problem) return;
  g_EditorCopy.m_bNewProblem = 0;
  g_EditorCopy.m_nType = problem->m_nType;
  g_EditorCopy.m_nMoves = static_cast<std::uint16_t>((problem->m_nPlies + 1) / 2);
  g_EditorCopy.m_wsDescription = problem->m_wsDescription;
  std::memcpy(g_EditorCopy.m_ucSquares, problem->m_pStartBoard->m_ucSquares, 64);
  g_EditorCopy.m_setTags = problem->m_setTags;
  g_EditorCopy.m_mapVariants = problem->m_mapVariants;
}

bool IsCurrentProblemChanged() {
  const TChessProblem* problem = CurrentProblemOrNull();
  if (!problem) return false;
  return g_EditorCopy.m_nType != problem->m_nType || g_EditorCopy.m_nMoves != (problem->m_nPlies + 1) / 2 ||
         g_EditorCopy.m_wsDescription != problem->m_wsDescription ||
         std::memcmp(g_EditorCopy.m_ucSquares, problem->m_pStartBoard->m_ucSquares, 64) != 0 ||
         g_EditorCopy.m_setTags != problem->m_setTags ||
         g_EditorCopy.m_mapVariants.size() != problem->m_mapVariants.size();
}

bool RevertCurrentProblemToEditorCopy() {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem) return false;
  if (g_EditorCopy.m_bNewProblem) {
    delete g_CurrentProblem->second;
    g_ProblemFile.m_mapProblems.erase(g_CurrentProblem);
    g_CurrentProblem = g_ProblemFile.m_mapProblems.empty() ? g_ProblemFile.m_mapProblems.end()
                                                           : std::prev(g_ProblemFile.m_mapProblems.end());
    if (TChessProblem* last = CurrentProblemOrNull()) {
      ShowBoard(last->m_pStartBoard, false, false);
      LoadProblemIntoEditor(false);
    } else {
      g_ShownBoard = nullptr;
    }
    return true;
  }
  problem->m_wsDescription = g_EditorCopy.m_wsDescription;
  problem->m_setTags = g_EditorCopy.m_setTags;
  problem->m_mapVariants = g_EditorCopy.m_mapVariants;
  std::memcpy(problem->m_pStartBoard->m_ucSquares, g_EditorCopy.m_ucSquares, 64);
  return false;
}

std::int32_t GetLastProblemId() {
  if (g_ProblemFile.m_mapProblems.empty()) return -1;
  return g_ProblemFile.m_mapProblems.rbegin()->first;
}

void ShowErrorBox(const std::string& text) { ShowMessageBox(nullptr, text, CaptionError(), MB_ICONWARNING); }

std::string GetClipboardText() { return {}; }

void ResetFindResults() {}
