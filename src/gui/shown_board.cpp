/*
 * Puts a board on show and keeps what depends on it in step, and holds the editor's copy against
 * which unsaved changes are found and undone. ShowBoard is the main path: it points the problem at
 * the board, sets g_ShownBoard, then lets RefreshShownPosition hand back the old register pin and
 * take one for the new position. LoadProblemIntoEditor fills the copy that IsCurrentProblemChanged
 * compares and RevertCurrentProblemToEditorCopy writes back, so it has to run before either of
 * them says something useful. The shared state sits in ShownBoardState, the window state and the
 * globals for the shown board and the open collection.
 */
#include "gui/shown_board.h"

#include "board/men_on_board.h"
#include "gui/problem_search.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <cstring>
#include <mutex>

#include "board/global_register_registry.h"
#include "board/single_queen_mate_switch.h"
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

// Built on the first call, so the order in which static objects of different files are initialised
// does not matter.
TShownBoardState& ShownBoardState() {
  static TShownBoardState state;
  return state;
}

namespace {

// While data are generated or checked the window takes no register: the
// job drops and reloads the registers of its class.
bool IsGlobalRegistryBlocked() { return IsPrecalcJobRunning(); }

}  // namespace

bool IsBoardConsistent(const TChessboard* board) {
  // These are indexes into m_ucFigureCounts, not counts. Pawn counts are not tested here.
  constexpr int kOfficerCounts[] = {FC_WHITE_QUEENS,  FC_BLACK_QUEENS,  FC_WHITE_ROOKS,   FC_BLACK_ROOKS,
                                    FC_WHITE_BISHOPS, FC_BLACK_BISHOPS, FC_WHITE_KNIGHTS, FC_BLACK_KNIGHTS};
  for (const int i : kOfficerCounts)
    if (board->m_ucFigureCounts[i] > 64) return false;
  // The coordinates are signed bytes, so both bounds are needed: a stored byte of 0xFF reads as -1
  // and passes the upper one.
  const auto onBoard = [](std::int8_t coordinate) { return coordinate >= 0 && coordinate < 8; };
  if (!onBoard(board->m_cWhiteKingFile) || !onBoard(board->m_cWhiteKingRank) || !onBoard(board->m_cBlackKingFile) ||
      !onBoard(board->m_cBlackKingRank))
    return false;
  const auto isChecker = [](std::int8_t square) { return square >= CHECKER_NONE && square <= CHECKER_DOUBLE; };
  if (!isChecker(board->m_cWhiteKingChecker) || !isChecker(board->m_cBlackKingChecker)) return false;
  // The flag's byte is read as stored: a damaged board may hold any value.
  std::uint8_t listsValid;
  // Reading a bool whose byte is neither 0 nor 1 is undefined, and a compiler may drop a range
  // test on it. Copied into an integer, a stored 2 stays 2 and is refused below.
  std::memcpy(&listsValid, &board->m_bWhiteListsValid, 1);
  return listsValid < 2;
}

namespace {

// The board pointer alone does not settle it, because squares and plies can change in place on the
// same board. The cheap comparisons come first and the 64 squares last.
bool IsSameShownPosition(const TShownPosition& shown, const TChessboard* board, bool busy) {
  return shown.m_pBoard == board && shown.m_bBusy == busy && shown.m_usPliesLeft == board->m_usPliesLeft &&
         std::equal(shown.m_aSquares.begin(), shown.m_aSquares.end(), std::begin(board->m_ucSquares));
}

// Reads the problem's solved-positions files again; a damaged file is
// reported in the status line and leaves the store as the reader left it.
void ReloadSolvedPositions(TChessProblem* problem) {
  TChessboardRegister<bool>& store = SolvedPositionsOf(problem);
  // A store without a file behind it has nothing to read again; m_bSolvedPositionsToRead then
  // keeps its value.
  if (store.m_bTemporary || store.m_sStoreFilePath.empty()) return;
  // Both paths are derived anew from the store's start id before the readers get the store.
  store.m_sStoreFilePath = SolvedPositionsFilePath(store.m_StartId);
  store.m_sInfoFilePath = SolvedProblemInfoFilePath(store.m_StartId);
  try {
    // When this read throws, the info file is not read either.
    ReadSolvedPositionsFile(store);
    ReadSolvedProblemInfoFile(store);
  } catch (const std::exception& e) {
    SetStatusText(e.what());
  }
  // Reached after a failed read too, so a damaged file also counts as read.
  problem->m_bSolvedPositionsToRead = 0;
}

// Removes the shown problem (a new one that was never saved) from the
// collection and the visit history.
void RemoveShownProblem(TChessProblem* problem) {
  // The solve works on this problem's boards, so it must have ended before anything below is
  // freed.
  StopSolvingAndWait(problem);
  const std::int32_t id = problem->m_nId;
  for (std::size_t i = 0; i < EditHistoryState().m_ProblemHistory.size();) {
    // After an erase the next entry moves into slot i, so i advances only when nothing was
    // removed. Removing id 5 from 5, 7, 5 at position 2: the first 5 goes and the position becomes
    // 1, then the last 5 goes and it becomes 0, which is the entry 7.
    if (EditHistoryState().m_ProblemHistory[i] == id) {
      if (static_cast<std::int32_t>(i) <= EditHistoryState().m_nProblemHistoryPos)
        --EditHistoryState().m_nProblemHistoryPos;
      EditHistoryState().m_ProblemHistory.erase(EditHistoryState().m_ProblemHistory.begin() +
                                                static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // The loop cannot go below -1 by itself, as it only lowers a position of at least 0; this
  // catches one that was lower before.
  if (EditHistoryState().m_nProblemHistoryPos < -1) EditHistoryState().m_nProblemHistoryPos = -1;
  // Held to the end of the function, so other holders of the lock do not see the collection
  // between the erase and the new current problem.
  std::lock_guard<TCriticalSection> guard(g_ProblemFileLock);
  // Both pointers are cleared while the problem still exists: ProblemOf needs a live board, and
  // either pointer would dangle after the delete.
  if (g_ShownBoard && ProblemOf(g_ShownBoard) == problem) g_ShownBoard = nullptr;
  if (ShownBoardState().m_pLastShownProblem == problem) ShownBoardState().m_pLastShownProblem = nullptr;
  g_ProblemFile.m_mapProblems.erase(id);
  // Reads the problem, so it has to come before the delete. The map holds plain pointers, and
  // erasing the entry freed nothing.
  g_ProblemFile.KeepCommentsOfRemoved(*problem);
  delete problem;
  // The erase made an iterator to the removed entry invalid. The new current problem is the one
  // with the largest id, or end() for an empty collection.
  g_CurrentProblem = g_ProblemFile.m_mapProblems.empty() ? g_ProblemFile.m_mapProblems.end()
                                                         : std::prev(g_ProblemFile.m_mapProblems.end());
}

}  // namespace

// The order of the steps matters: the problem and g_ShownBoard are set first, because the busy
// test, the register pin and the controls all work from them. A board without a problem is
// accepted and skips the problem's part; a null board changes nothing.
void ShowBoard(TChessboard* board, bool releaseSolverStart, bool noLookup) {
  if (!board) return;
  TChessProblem* problem = ProblemOf(board);
  const bool quiet = ShownBoardState().m_nReplayCount.load() != 0 || ShownBoardState().m_bProblemListOpen;
  // Step 1: whether another problem is being shown.
  const bool switched = problem != ShownBoardState().m_pLastShownProblem && !quiet;
  if (problem) {
    // The shown problem's moves are made on its start board's context.
    EnsureSearchContext(problem->m_pStartBoard);
    // Step 2: the problem's solved positions.
    ReloadSolvedPositions(problem);
    // Step 3: the problem follows the board shown.
    problem->m_pCurrentBoard = board;
    problem->m_pfnBoardSwitch = &OnProblemBoardSwitch;
    AttachWindowHost(problem);
  }
  g_ShownBoard = board;
  SetReportingProblem(problem);
  // Step 4: whether the shown problem is being solved.
  BusyState().m_bShownProblemBusy = IsCurrentProblemBusy() ? 1 : 0;
  // Step 5: a newly shown idle problem gets the tablebase cache of its start position.
  if (switched) {
    ShownBoardState().m_pLastShownProblem = problem;
    if (!BusyState().m_bShownProblemBusy) {
      // The old cache stays while any problem is being solved. The file is loaded only for start
      // positions of at most seven men, kings included.
      if (NoProblemBusy()) ClearWindowTablebaseCache();
      if (problem && problem->m_pStartBoard && MenOnBoard(problem->m_pStartBoard) <= 7)
        LoadWindowTablebaseCacheFile(problem->m_pStartBoard);
    }
  }
  // Step 6: release the solver thread that waited for the switch.
  if (releaseSolverStart) {
    ShownBoardState().m_bSolverThreadStarting.store(0);
    // A paint meanwhile may have shown the board before the switch.
    InvalidateMainWindow(false);
  }
  // Step 7: the shown position's register, then the controls.
  RefreshShownPosition();
  RefreshControls();
  // Step 8: ask the tablebase about the position.
  if (!noLookup && !quiet) StartWindowTablebaseQuery(board);
}

// Works by comparing the board with the record of the last call, so repeated calls for an
// unchanged position cost little and keep the pin they have.
void RefreshShownPosition() {
  if (!IsGuiThread()) return;
  TShownPosition& shown = WindowState().m_ShownPosition;
  TChessboard* board = g_ShownBoard;
  const bool busy = BusyState().m_bShownProblemBusy != 0;
  if (board == nullptr) {
    shown.Release();
    return;
  }
  if (IsSameShownPosition(shown, board, busy)) return;
  // The old pin goes back before the record is overwritten; otherwise the pointer needed to
  // release it would be lost.
  shown.Release();
  // The record is filled before the tests below, so a position that gets no register is not
  // examined again until something in the record differs.
  shown.m_pBoard = board;
  std::copy(std::begin(board->m_ucSquares), std::end(board->m_ucSquares), shown.m_aSquares.begin());
  shown.m_usPliesLeft = board->m_usPliesLeft;
  shown.m_bBusy = busy;
  // A busy problem's boards belong to its solve: the switch and the pin wait
  // until it is idle again.
  if (busy || IsGlobalRegistryBlocked() || !IsBoardConsistent(board)) return;
  // With five men the register is pinned straight away and the switch is not tried; with twelve it
  // is pinned only when the switch could be enabled for this board.
  if (MenOnBoard(board) <= 7 || TryEnableSingleQueenMateOnShownBoard(board))
    shown.m_pRegister = GetGlobalRegister(board);
}

TGlobalRegister* ShownPositionRegister() { return WindowState().m_ShownPosition.m_pRegister; }

void UnloadGlobalRegistersOfWindow() {
  WindowState().m_ShownPosition.Release();
  UnloadGlobalRegisters(false);
}

void OnProblemBoardSwitch(TChessProblem* problem) {
  // A callback from a problem that is not the current one must not take over the window.
  if (!problem || problem != CurrentProblemOrNull()) return;
  // Only the pointer moves here. The register record and the controls follow with the next refresh
  // or ShowBoard call.
  g_ShownBoard = problem->m_pStartBoard;
  AttachWindowHost(problem);
  SetReportingProblem(problem);
}

bool OnTablebaseAnswer(const std::string& queryText, int status) {
  const TChessboard* board = g_ShownBoard;
  if (status != 1 || !board) return false;
  std::string fen = GetFenString(board, false);
  std::replace(fen.begin(), fen.end(), ' ', '_');
  // The field after the last underscore is left out of the comparison. For the query K_w_-_5 the
  // last underscore is at index 5, so only K_w_- has to match the start of the board's text. A
  // query without underscores is compared whole.
  const std::size_t last = queryText.rfind('_');
  const std::size_t n = last == std::string::npos ? queryText.size() : last;
  if (fen.compare(0, n, queryText, 0, n) != 0 || fen.size() < n) return false;
  InvalidateMainWindow(false);
  return true;
}

void LoadProblemIntoEditor(bool newProblem) {
  if (newProblem) {
    // The values describe a problem that does not exist yet, so nothing is read from the shown
    // one.
    ShownBoardState().m_EditorCopy.m_nType = -1;
    ShownBoardState().m_EditorCopy.m_nMoves = 0;
    ShownBoardState().m_EditorCopy.m_wsDescription = "New Problem";
    ShownBoardState().m_EditorCopy.m_bNewProblem = 1;
    ShownBoardState().m_EditorCopy.m_setTags.clear();
    ShownBoardState().m_EditorCopy.m_mapVariants.clear();
    ShownBoardState().m_EditorCopy.m_SortIndications = TSortIndications{};
    ShownBoardState().m_EditorCopy.m_bHasCurrentSquares = 0;
    return;
  }
  const TChessProblem* problem = CurrentProblemOrNull();
  // Without a shown problem the copy keeps its earlier contents.
  if (!problem || !problem->m_pStartBoard) return;
  ShownBoardState().m_EditorCopy.m_bNewProblem = 0;
  // Five plies give (5 + 1) / 2 = 3 moves. The division rounds down, so six plies give 3 as well.
  ShownBoardState().m_EditorCopy.m_nMoves = static_cast<std::uint16_t>((problem->m_nPlies + 1) / 2);
  ShownBoardState().m_EditorCopy.m_nType = problem->m_nType;
  ShownBoardState().m_EditorCopy.m_wsDescription = problem->m_wsDescription;
  // Taken from the start board, not from the board on show, so moves played from it do not count
  // as changes.
  std::memcpy(ShownBoardState().m_EditorCopy.m_ucSquares, problem->m_pStartBoard->m_ucSquares, 64);
  ShownBoardState().m_EditorCopy.m_setTags = problem->m_setTags;
  ShownBoardState().m_EditorCopy.m_mapVariants = problem->m_mapVariants;
  ShownBoardState().m_EditorCopy.m_SortIndications = problem->m_SortIndications;
  ShownBoardState().m_EditorCopy.m_bHasCurrentSquares = 0;
  // For this type the current board is part of what is saved, so its squares are kept for the
  // comparison as well.
  if (problem->m_nType == PROBLEM_MOVE_TASK && problem->m_pCurrentBoard) {
    std::memcpy(ShownBoardState().m_EditorCopy.m_ucCurrentSquares, problem->m_pCurrentBoard->m_ucSquares, 64);
    ShownBoardState().m_EditorCopy.m_bHasCurrentSquares = 1;
  }
}

// Compares field by field and stops at the first difference, with the cheap tests in front of the
// maps and sets.
bool IsCurrentProblemChanged() {
  const TChessProblem* problem = CurrentProblemOrNull();
  if (!problem || !problem->m_pStartBoard) return false;
  // The copy of a new problem holds 0 moves, so a shown problem of one ply or more already differs
  // here.
  if (ShownBoardState().m_EditorCopy.m_nMoves != (problem->m_nPlies + 1) / 2) return true;
  if (ShownBoardState().m_EditorCopy.m_nType != problem->m_nType) return true;
  if (ShownBoardState().m_EditorCopy.m_wsDescription != problem->m_wsDescription) return true;
  if (std::memcmp(ShownBoardState().m_EditorCopy.m_ucSquares, problem->m_pStartBoard->m_ucSquares, 64) != 0)
    return true;
  // Without stored current squares there is nothing to compare with, and the test is passed over.
  if (problem->m_nType == PROBLEM_MOVE_TASK && problem->m_pCurrentBoard &&
      ShownBoardState().m_EditorCopy.m_bHasCurrentSquares &&
      std::memcmp(ShownBoardState().m_EditorCopy.m_ucCurrentSquares, problem->m_pCurrentBoard->m_ucSquares, 64) != 0)
    return true;
  if (ShownBoardState().m_EditorCopy.m_mapVariants.size() != problem->m_mapVariants.size()) return true;
  if (!SortIndicationsEqual(ShownBoardState().m_EditorCopy.m_SortIndications, problem->m_SortIndications)) return true;
  if (!VariantMapsEqual(ShownBoardState().m_EditorCopy.m_mapVariants, problem->m_mapVariants)) return true;
  return ShownBoardState().m_EditorCopy.m_setTags != problem->m_setTags;
}

bool RevertCurrentProblemToEditorCopy() {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem) return false;
  // Step 1: close the description box.
  if (WindowState().m_bDescriptionEditOpen) CloseDescriptionEditor(true);
  // Step 2: a new problem is discarded whole.
  if (ShownBoardState().m_EditorCopy.m_bNewProblem) {
    // Frees the problem, so the local pointer must not be used from here on.
    RemoveShownProblem(problem);
    // The edits were the removed problem's; another problem is shown now.
    ClearEditStacks();
    // RemoveShownProblem has made the problem with the largest id the current one; null means that
    // the collection is now empty.
    TChessProblem* last = CurrentProblemOrNull();
    if (!last) return true;
    if (last->m_pCurrentBoard && last->m_pCurrentBoard != last->m_pStartBoard) {
      ShowBoard(last->m_pCurrentBoard, false, false);
    } else {
      // A busy problem's start board is its solve's root.
      if (!IsProblemBusy(last->m_nId, false)) {
        try {
          SetupStartPosition(last->m_pStartBoard, last->m_pStartBoard->m_usRootPlies, true);
        } catch (const std::exception& e) {
          SetStatusText(e.what());
        }
      }
      ShowBoard(last->m_pStartBoard, false, false);
    }
    // Refilling the copy also clears m_bNewProblem. Left set, the next revert would remove this
    // saved problem too.
    LoadProblemIntoEditor(false);
    PushProblemHistory(last->m_nId);
    if (ProgressPanel().m_bShown) ToggleProgressPanel(false);
    return true;
  }
  // Step 3: restore the stipulation.
  const std::uint16_t plies = problem->m_nType == PROBLEM_MOVE_TASK
                                  ? 255
                                  : static_cast<std::uint16_t>(ShownBoardState().m_EditorCopy.m_nMoves * 2 - 1);
  // Three moves give 3 * 2 - 1 = 5 plies, which LoadProblemIntoEditor turns back into 3.
  problem->m_nPlies = plies;
  problem->m_nCurrentPlies = plies;
  problem->m_nType = static_cast<std::uint8_t>(ShownBoardState().m_EditorCopy.m_nType);
  problem->m_wsDescription = ShownBoardState().m_EditorCopy.m_wsDescription;
  problem->m_setTags = ShownBoardState().m_EditorCopy.m_setTags;
  problem->m_mapVariants = ShownBoardState().m_EditorCopy.m_mapVariants;
  problem->m_SortIndications = ShownBoardState().m_EditorCopy.m_SortIndications;
  TChessboard* start = problem->m_pStartBoard;
  std::memcpy(start->m_ucSquares, ShownBoardState().m_EditorCopy.m_ucSquares, 64);
  // When a later board is on show, the window goes back to the start board, since the restored
  // squares are there.
  if (start != problem->m_pCurrentBoard) ShowBoard(start, false, false);
  start->m_usPliesLeft = plies;
  start->m_usRootPlies = plies;
  try {
    // A refusal is only reported in the status line; the restored squares and plies stay.
    CheckPositionLegality(start, true);
  } catch (const std::exception& e) {
    SetStatusText(e.what());
  }
  return false;
}

std::int32_t GetLastProblemId() {
  std::lock_guard<TCriticalSection> guard(g_ProblemFileLock);
  // The map is ordered by id, so its last entry has the largest one. An empty map has no last
  // entry to read, hence the early return.
  if (g_ProblemFile.m_mapProblems.empty()) return -1;
  return g_ProblemFile.m_mapProblems.rbegin()->first;
}

void ShowErrorBox(const std::string& text) { ShowMessageBox(g_MainWindow, text, CaptionError(), MB_ICONWARNING); }

std::optional<std::string> GetClipboardText() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) {
    ShowMessageBox(g_MainWindow,
                   PickLanguageText("Operacja nie powiodła się", "Operation failed", "Операція не вдалася"),
                   CaptionInformation(), MB_ICONINFORMATION);
    return std::nullopt;
  }
  // The data belong to the clipboard and are not deleted here.
  const QMimeData* data = clipboard->mimeData();
  if (!data || !data->hasText()) {
    ShowMessageBox(g_MainWindow,
                   PickLanguageText("Brak danych tekstowych w schowku", "No text data in clipboard",
                                    "Немає текстових даних у буфері обміну"),
                   CaptionInformation(), MB_ICONINFORMATION);
    return std::nullopt;
  }
  return data->text().toStdString();
}

bool TrimFindTextIfFen(std::string& text) {
  // Only a blank at either end leads further; tabs and line breaks do not count.
  if (text.empty() || (text.front() != ' ' && text.back() != ' ')) return false;
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const std::size_t last = text.find_last_not_of(' ');
  // The caller's text is replaced only once the trimmed copy proves to be a FEN, so an ordinary
  // search text keeps its blanks. With two blanks before a three-letter text, first is 2 and last
  // is 4, which gives a length of 3.
  std::string trimmed = text.substr(first, last - first + 1);
  if (!IsValidFen(trimmed)) return false;
  text = std::move(trimmed);
  return true;
}

void ResetFindResults() { ClearSearchResults(); }
