#include "gui/shown_board.h"

#include "gui/problem_search.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <cstring>
#include <mutex>

#include "gui/busy_state.h"
#include "gui/control_refresh.h"
#include "gui/edit_history.h"
#include "gui/gui_state.h"
#include "gui/inplace_edits.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/problem_commands.h"
#include "gui/progress_report.h"
#include "gui/settings_file.h"
#include "gui/solving_commands.h"
#include "gui/status_text.h"
#include "gui/tablebase_lookup.h"
#include "gui/window_engine_host.h"
#include "gui/window_state.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/position_legality.h"
#include "problem/problem_file.h"
#include "problem/sort_indication_text.h"
#include "register/solved_positions_files.h"
#include "register/solved_positions_store.h"

TEditorCopy g_EditorCopy;
TChessProblem* g_LastShownProblem = nullptr;
std::atomic<std::int32_t> g_nBoardReplayCount{0};
std::atomic<std::uint8_t> g_bSolverThreadStarting{0};
std::uint8_t g_bProblemListOpen = 0;

namespace {

int MenCount(const TChessboard* board) {
  int men = 0;
  for (const std::uint8_t code : board->m_ucSquares)
    if (code != EMPTY) ++men;
  return men;
}

// Reads the problem's solved-positions files again; a damaged file is
// reported in the status line and leaves the store as the reader left it.
void ReloadSolvedPositions(TChessProblem* problem) {
  TChessboardRegister<bool>& store = problem->m_SolvedPositions;
  if (store.m_bTemporary || store.m_sStoreFilePath.empty()) return;
  store.m_sStoreFilePath = SolvedPositionsFilePath(store.m_StartId);
  store.m_sInfoFilePath = SolvedProblemInfoFilePath(store.m_StartId);
  try {
    ReadSolvedPositionsFile(store);
    ReadSolvedProblemInfoFile(store);
  } catch (const std::exception& e) {
    SetStatusText(e.what());
  }
  problem->m_bSolvedPositionsToRead = 0;
}

bool VariantsEqualInOrder(const std::map<std::string, TVariant>& a, const std::map<std::string, TVariant>& b) {
  if (a.size() != b.size()) return false;
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
    if (ia->second.m_wsName != ib->second.m_wsName || ia->first != ib->first) return false;
    const auto& ma = ia->second.m_vMoves;
    const auto& mb = ib->second.m_vMoves;
    if (ma.size() != mb.size()) return false;
    for (std::size_t i = 0; i < ma.size(); ++i)
      if (!MoveCommentEquals(ma[i], mb[i])) return false;
  }
  return true;
}

// Removes the shown problem (a new one that was never saved) from the
// collection and the visit history.
void RemoveShownProblem(TChessProblem* problem) {
  StopSolvingAndWait(problem);
  const std::int32_t id = problem->m_nId;
  for (std::size_t i = 0; i < g_ProblemHistory.size();) {
    if (g_ProblemHistory[i] == id) {
      if (static_cast<std::int32_t>(i) <= g_ProblemHistoryPos) --g_ProblemHistoryPos;
      g_ProblemHistory.erase(g_ProblemHistory.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  if (g_ProblemHistoryPos < -1) g_ProblemHistoryPos = -1;
  std::lock_guard<TCriticalSection> guard(g_ProblemFileLock);
  if (g_ShownBoard && g_ShownBoard->m_pProblem == problem) g_ShownBoard = nullptr;
  if (g_LastShownProblem == problem) g_LastShownProblem = nullptr;
  g_ProblemFile.m_mapProblems.erase(id);
  g_ProblemFile.KeepCommentsOfRemoved(*problem);
  delete problem;
  g_CurrentProblem = g_ProblemFile.m_mapProblems.empty() ? g_ProblemFile.m_mapProblems.end()
                                                         : std::prev(g_ProblemFile.m_mapProblems.end());
}

}  // namespace

void ShowBoard(TChessboard* board, bool releaseSolverStart, bool noLookup) {
  if (!board) return;
  TChessProblem* problem = board->m_pProblem;
  const bool quiet = g_nBoardReplayCount.load() != 0 || g_bProblemListOpen;
  // Step 1.
  const bool switched = problem != g_LastShownProblem && !quiet;
  if (problem) {
    // The shown problem's moves are made on its start board's context.
    EnsureSearchContext(problem->m_pStartBoard);
    // Step 2.
    ReloadSolvedPositions(problem);
    // Step 3.
    problem->m_pCurrentBoard = board;
    problem->m_pfnBoardSwitch = &OnProblemBoardSwitch;
    AttachWindowHost(problem);
  }
  g_ShownBoard = board;
  SetReportingProblem(problem);
  // Step 4.
  g_bShownProblemBusy = IsCurrentProblemBusy() ? 1 : 0;
  // Step 5.
  if (switched) {
    g_LastShownProblem = problem;
    if (!g_bShownProblemBusy) {
      if (NoProblemBusy()) ClearWindowTablebaseCache();
      if (problem && problem->m_pStartBoard && MenCount(problem->m_pStartBoard) <= 7)
        LoadWindowTablebaseCacheFile(problem->m_pStartBoard);
    }
  }
  // Step 6.
  if (releaseSolverStart) {
    g_bSolverThreadStarting.store(0);
    // A paint meanwhile may have shown the board before the switch.
    InvalidateMainWindow(false);
  }
  // Step 7.
  RefreshControls();
  // Step 8.
  if (!noLookup && !quiet) StartWindowTablebaseQuery(board);
}

void OnProblemBoardSwitch(TChessProblem* problem) {
  if (!problem || problem != CurrentProblemOrNull()) return;
  g_ShownBoard = problem->m_pStartBoard;
  AttachWindowHost(problem);
  SetReportingProblem(problem);
}

bool OnTablebaseAnswer(const std::string& queryText, int status) {
  const TChessboard* board = g_ShownBoard;
  if (status != 1 || !board) return false;
  std::string fen = GetFenString(board, false);
  std::replace(fen.begin(), fen.end(), ' ', '_');
  const std::size_t last = queryText.rfind('_');
  const std::size_t n = last == std::string::npos ? queryText.size() : last;
  if (fen.compare(0, n, queryText, 0, n) != 0 || fen.size() < n) return false;
  InvalidateMainWindow(false);
  return true;
}

void LoadProblemIntoEditor(bool newProblem) {
  if (newProblem) {
    g_EditorCopy.m_nType = -1;
    g_EditorCopy.m_nMoves = 0;
    g_EditorCopy.m_wsDescription = "New Problem";
    g_EditorCopy.m_bNewProblem = 1;
    g_EditorCopy.m_setTags.clear();
    g_EditorCopy.m_mapVariants.clear();
    g_EditorCopy.m_SortIndications = TSortIndications{};
    g_EditorCopy.m_bHasCurrentSquares = 0;
    return;
  }
  const TChessProblem* problem = CurrentProblemOrNull();
  if (!problem || !problem->m_pStartBoard) return;
  g_EditorCopy.m_bNewProblem = 0;
  g_EditorCopy.m_nMoves = static_cast<std::uint16_t>((problem->m_nPlies + 1) / 2);
  g_EditorCopy.m_nType = problem->m_nType;
  g_EditorCopy.m_wsDescription = problem->m_wsDescription;
  std::memcpy(g_EditorCopy.m_ucSquares, problem->m_pStartBoard->m_ucSquares, 64);
  g_EditorCopy.m_setTags = problem->m_setTags;
  g_EditorCopy.m_mapVariants = problem->m_mapVariants;
  g_EditorCopy.m_SortIndications = problem->m_SortIndications;
  g_EditorCopy.m_bHasCurrentSquares = 0;
  if (problem->m_nType == PROBLEM_MOVE_TASK && problem->m_pCurrentBoard) {
    std::memcpy(g_EditorCopy.m_ucCurrentSquares, problem->m_pCurrentBoard->m_ucSquares, 64);
    g_EditorCopy.m_bHasCurrentSquares = 1;
  }
}

bool IsCurrentProblemChanged() {
  const TChessProblem* problem = CurrentProblemOrNull();
  if (!problem || !problem->m_pStartBoard) return false;
  if (g_EditorCopy.m_nMoves != (problem->m_nPlies + 1) / 2) return true;
  if (g_EditorCopy.m_nType != problem->m_nType) return true;
  if (g_EditorCopy.m_wsDescription != problem->m_wsDescription) return true;
  if (std::memcmp(g_EditorCopy.m_ucSquares, problem->m_pStartBoard->m_ucSquares, 64) != 0) return true;
  if (problem->m_nType == PROBLEM_MOVE_TASK && problem->m_pCurrentBoard && g_EditorCopy.m_bHasCurrentSquares &&
      std::memcmp(g_EditorCopy.m_ucCurrentSquares, problem->m_pCurrentBoard->m_ucSquares, 64) != 0)
    return true;
  if (g_EditorCopy.m_mapVariants.size() != problem->m_mapVariants.size()) return true;
  if (!SortIndicationsEqual(g_EditorCopy.m_SortIndications, problem->m_SortIndications)) return true;
  if (!VariantsEqualInOrder(g_EditorCopy.m_mapVariants, problem->m_mapVariants)) return true;
  return g_EditorCopy.m_setTags != problem->m_setTags;
}

bool RevertCurrentProblemToEditorCopy() {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem) return false;
  // Step 1.
  if (WindowState().m_bDescriptionEditOpen) CloseDescriptionEditor(true);
  // Step 2.
  if (g_EditorCopy.m_bNewProblem) {
    RemoveShownProblem(problem);
    // The edits were the removed problem's; another problem is shown now.
    ClearEditStacks();
    TChessProblem* last = CurrentProblemOrNull();
    if (!last) return true;
    if (last->m_pCurrentBoard && last->m_pCurrentBoard != last->m_pStartBoard) {
      ShowBoard(last->m_pCurrentBoard, false, false);
    } else {
      try {
        SetupStartPosition(last->m_pStartBoard, last->m_pStartBoard->m_usRootPlies, true);
      } catch (const std::exception& e) {
        SetStatusText(e.what());
      }
      ShowBoard(last->m_pStartBoard, false, false);
    }
    LoadProblemIntoEditor(false);
    PushProblemHistory(last->m_nId);
    if (ProgressPanel().m_bShown) ToggleProgressPanel(false);
    return true;
  }
  // Step 3.
  const std::uint16_t plies =
      problem->m_nType == PROBLEM_MOVE_TASK ? 255 : static_cast<std::uint16_t>(g_EditorCopy.m_nMoves * 2 - 1);
  problem->m_nPlies = plies;
  problem->m_nCurrentPlies = plies;
  problem->m_nType = static_cast<std::uint8_t>(g_EditorCopy.m_nType);
  problem->m_wsDescription = g_EditorCopy.m_wsDescription;
  problem->m_setTags = g_EditorCopy.m_setTags;
  problem->m_mapVariants = g_EditorCopy.m_mapVariants;
  problem->m_SortIndications = g_EditorCopy.m_SortIndications;
  TChessboard* start = problem->m_pStartBoard;
  std::memcpy(start->m_ucSquares, g_EditorCopy.m_ucSquares, 64);
  if (start != problem->m_pCurrentBoard) ShowBoard(start, false, false);
  start->m_usPliesLeft = plies;
  start->m_usRootPlies = plies;
  try {
    CheckPositionLegality(start, true);
  } catch (const std::exception& e) {
    SetStatusText(e.what());
  }
  return false;
}

std::int32_t GetLastProblemId() {
  std::lock_guard<TCriticalSection> guard(g_ProblemFileLock);
  if (g_ProblemFile.m_mapProblems.empty()) return -1;
  return g_ProblemFile.m_mapProblems.rbegin()->first;
}

void ShowErrorBox(const std::string& text) { ShowMessageBox(g_MainWindow, text, CaptionError(), MB_ICONWARNING); }

std::string GetClipboardText() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) {
    ShowMessageBox(g_MainWindow,
                   PickLanguageText("Operacja nie powiodła się", "Operation failed", "Операція не вдалася"),
                   CaptionInformation(), MB_ICONINFORMATION);
    return {};
  }
  const QMimeData* data = clipboard->mimeData();
  if (!data || !data->hasText()) {
    ShowMessageBox(g_MainWindow,
                   PickLanguageText("Brak danych tekstowych w schowku", "No text data in clipboard",
                                    "Немає текстових даних у буфері обміну"),
                   CaptionInformation(), MB_ICONINFORMATION);
    return {};
  }
  return data->text().toStdString();
}

bool TrimFindTextIfFen(std::string& text) {
  if (text.empty() || (text.front() != ' ' && text.back() != ' ')) return false;
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const std::size_t last = text.find_last_not_of(' ');
  std::string trimmed = text.substr(first, last - first + 1);
  if (!IsValidFen(trimmed)) return false;
  text = std::move(trimmed);
  return true;
}

void ResetFindResults() { ClearSearchResults(); }
