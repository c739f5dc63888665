#include "gui/problem_navigation.h"
#include "gui/command_ids.h"

#include <iterator>
#include <mutex>
#include <string>

#include "board/board_summary.h"
#include "board/global_register_registry.h"
#include "gui/busy_state.h"
#include "gui/collection_access.h"
#include "gui/control_refresh.h"
#include "gui/edit_history.h"
#include "gui/file_commands.h"
#include "gui/inplace_boxes.h"
#include "gui/inplace_edits.h"
#include "gui/main_window.h"
#include "gui/menus.h"
#include "gui/message_box.h"
#include "gui/problem_commands.h"
#include "gui/settings_file.h"
#include "gui/shown_board.h"
#include "gui/solving_commands.h"
#include "gui/status_text.h"
#include "gui/tablebase_lookup.h"
#include "gui/variants.h"
#include "gui/window_state.h"
#include "platform/language.h"
#include "platform/ticks.h"
#include "problem/chess_problem.h"
#include "problem/position_legality.h"

namespace {

std::mutex g_NavigationLock;
bool g_NavigationBusy = false;
std::string g_FindNote;

// Clears the busy flag on every way out.
struct TNavigationGuard {
  bool m_bEntered = false;
  TNavigationGuard() {
    std::lock_guard<std::mutex> guard(g_NavigationLock);
    if (g_NavigationBusy) return;
    g_NavigationBusy = m_bEntered = true;
  }
  ~TNavigationGuard() {
    if (!m_bEntered) return;
    std::lock_guard<std::mutex> guard(g_NavigationLock);
    g_NavigationBusy = false;
  }
};

std::string T(const char* polish, const char* english, const char* ukrainian) {
  return PickLanguageText(polish, english, ukrainian);
}

// The pending-search question: 0 go on after stopping, 1 keep the solve
// (okCancelOnly), 2 cancel.
int AskAboutPendingSearch() {
  const int answer = ShowMessageBox(
      g_MainWindow,
      T("Trwa szukanie mata. Czy chcesz przerwać to zadanie?",
        "Search for mate pending. Do you want to stop this task?", "Триває пошук мату. Бажаєте зупинити це завдання?"),
      T("Nawigacja między problemami", "Navigation between problems", "Навігація між задачами"),
      MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return 2;
  if (answer == IDNO) return 1;
  StopSolving();
  return 0;
}

// The solve data of the problem left: its temporary register and costs.
void ReleaseSolveData(TChessProblem* problem) {
  SetStatusText(T("Usuwanie danych tymczasowych z pamięci...", "Removing temporary data from memory...",
                  "Видалення тимчасових даних з пам'яті..."));
  InvalidateMainWindow(true);
  if (problem) {
    if (TAggregatedTemporaryChessboardRegister* reg = FindTemporaryRegister(problem)) reg->Clear(0, 0);
    ClearSolvedPositionCosts(problem);
    // An emptied register and the search context go with it.
    ReleaseSolveMemory(problem, g_ShownBoard);
  }
  if (NoProblemBusy()) UnloadGlobalRegistersOfWindow();
  SetStatusText(g_FindNote);
}

void WaitForKeyMoveAnimation() {
  while (Presentation().m_bAnimationRunning.load()) {
    SleepMilliseconds(1);
    PumpPendingMessages();
  }
}

// Shows the problem reached (step 8).
void ShowReachedProblem(bool clearStatus) {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem) return;
  if (problem->m_nType == PROBLEM_MOVE_TASK || problem->m_pCurrentBoard) {
    ShowBoard(problem->m_pCurrentBoard ? problem->m_pCurrentBoard : problem->m_pStartBoard, false, false);
  } else {
    ShowBoard(problem->m_pStartBoard, false, false);
  }
  // A problem whose solve was kept when it was left is still searched: its
  // start board stays as the engine reads it (both steps below rebuild its
  // summary, and the main variant is played on its slots).
  const bool searched = IsCurrentProblemBusy();
  if (!searched && problem->m_nType != PROBLEM_MOVE_TASK && g_ShownBoard == problem->m_pStartBoard) {
    try {
      SetupStartPosition(g_ShownBoard, g_ShownBoard->m_usRootPlies, true);
    } catch (const std::exception&) {
      // A start position the reader let through stays as it is.
    }
  }
  if (!searched && g_Settings.ShowMainVariant && RecomputeChessboardSummary(g_ShownBoard, false))
    ShowMainVariant(false, true, false, clearStatus);
  ToggleProgressPanel(false);
  BoardView().m_cSelectedSquare = BoardView().m_cDragSquare = BoardView().m_cHoverSquare = -1;
  g_FindNote.clear();
  BusyState().m_bShownProblemBusy = searched ? 1 : 0;
  InvalidateMainWindow(true);
}

void CloseInPlaceLists() {
  CloseProblemCombo();
  CloseTagCombo();
  CloseVariantNameBox();
}

// Inserts a new two-kings problem after the shown one and shows it in setup
// mode.
void InsertNewProblem(std::int32_t id, bool recordHistory) {
  TChessProblem* problem = MakeTwoKingsProblem(id);
  {
    std::lock_guard<TCriticalSection> guard(g_ProblemFileLock);
    g_ProblemFile.InsertProblem(problem);
    g_CurrentProblem = g_ProblemFile.m_mapProblems.find(id);
  }
  if (recordHistory) PushProblemHistory(id);
  ShowBoard(problem->m_pStartBoard, false, false);
  WindowState().m_bPositionFixed = 0;
  LoadProblemIntoEditor(true);
}

}  // namespace

void SetFindNote(const std::string& note) { g_FindNote = note; }

void GoToProblem(std::int32_t target, bool absolute, bool recordHistory, bool clearStatus) {
  // Step 1: no navigation inside another.
  TNavigationGuard navigation;
  if (!navigation.m_bEntered) return;
  // Step 2: close the in-place editors.
  CloseDescriptionEditor(false);
  CloseCommentEditor(false);
  MovesPanel().m_ucDetailsTab = 0;
  // Steps 3 and 4: a running solve is stopped or kept; a kept one allows only OK and Cancel.
  bool okCancelOnly = false;
  if (IsCurrentProblemBusy()) {
    if (WindowState().m_pProblemListCombo) {
      okCancelOnly = true;
    } else {
      const int answer = AskAboutPendingSearch();
      if (answer == 2) return;
      okCancelOnly = answer == 1;
    }
  }
  if (!okCancelOnly) ReleaseSolveData(CurrentProblemOrNull());
  // Step 5: fix the position while the user is asked about changes.
  WindowState().m_bPositionFixed = 1;
  // A discarded new problem is gone and the problem before it is shown: a
  // step back or forward has arrived there, a problem named by id is still
  // to be reached.
  const int asked = AskSaveChanges(okCancelOnly);
  if (asked != ASK_GO_ON && !(asked == ASK_NEW_PROBLEM_DROPPED && absolute)) return;
  // Step 6: finish the key animation and drop the shown variant.
  WaitForKeyMoveAnimation();
  EnableMainMenuItem(CMD_NO_OPERATION, false);
  Presentation().m_ucMainVariantAfterSolve = 0;
  // Step 7: find the problem to go to.
  auto& problems = g_ProblemFile.m_mapProblems;
  if (problems.empty()) return;
  if (absolute) {
    const TChessProblem* shown = CurrentProblemOrNull();
    if (!shown || shown->m_nId != target) {
      auto it = problems.find(target);
      if (it == problems.end()) return;
      g_CurrentProblem = it;
      if (recordHistory) PushProblemHistory(target);
    }
  } else {
    CloseInPlaceLists();
    if (target < 0) {
      g_CurrentProblem = g_CurrentProblem == problems.begin() || g_CurrentProblem == problems.end()
                             ? std::prev(problems.end())
                             : std::prev(g_CurrentProblem);
    } else if (g_CurrentProblem != problems.end() && std::next(g_CurrentProblem) != problems.end()) {
      ++g_CurrentProblem;
    } else {
      // Forward from the last problem.
      const TChessProblem* shown = CurrentProblemOrNull();
      if (shown && ShowMessageBox(g_MainWindow,
                                  T("To jest ostatni problem.\nCzy chcesz utworzyć nowy?",
                                    "This is the last problem.\nDo you want to create a new one?",
                                    "Це остання задача.\nБажаєте створити нову?"),
                                  CaptionQuestion(), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        InsertNewProblem(shown->m_nId + 1, recordHistory);
        ClearEditStacks();
        RefreshControls();
        InvalidateMainWindow(true);
      }
      return;
    }
    if (recordHistory) PushProblemHistory(g_CurrentProblem->first);
  }
  LoadProblemIntoEditor(false);
  ClearEditStacks();
  RefreshControls();
  if (!g_FindNote.empty() || clearStatus) SetStatusText(g_FindNote);
  // Step 8: show it.
  ShowReachedProblem(clearStatus);
}

void NewProblem() {
  // Step 1: no navigation inside another; close the in-place editors.
  TNavigationGuard navigation;
  if (!navigation.m_bEntered) return;
  CloseDescriptionEditor(false);
  CloseCommentEditor(false);
  // Steps 2 and 3: a running solve is stopped or kept; a kept one allows only OK and Cancel.
  bool okCancelOnly = false;
  if (IsCurrentProblemBusy()) {
    const int answer = AskAboutPendingSearch();
    if (answer == 2) return;
    okCancelOnly = answer == 1;
  }
  if (!okCancelOnly) {
    ReleaseSolveData(CurrentProblemOrNull());
    SetStatusText("");
  }
  // Step 4: the user may keep the changes or cancel.
  if (AskSaveChanges(okCancelOnly) != ASK_GO_ON) return;
  // Steps 5 to 7: the new problem's id, after the last.
  const std::int32_t id = g_ProblemFile.m_mapProblems.empty() ? 1 : g_ProblemFile.m_mapProblems.rbegin()->first + 1;
  EnableMainMenuItem(CMD_NO_OPERATION, false);
  Presentation().m_ucMainVariantAfterSolve = 0;
  WaitForKeyMoveAnimation();
  InsertNewProblem(id, true);
  // Step 8: hide the progress panel and drop the tablebase answers.
  ToggleProgressPanel(false);
  if (NoProblemBusy()) ClearWindowTablebaseCache();
  if (const TChessProblem* shown = CurrentProblemOrNull(); shown && shown->m_pStartBoard) {
    int men = 0;
    for (const std::uint8_t code : shown->m_pStartBoard->m_ucSquares) men += code != EMPTY;
    if (men <= 7) LoadWindowTablebaseCacheFile(shown->m_pStartBoard);
  }
  ClearEditStacks();
  RefreshControls();
  BoardView().m_cSelectedSquare = BoardView().m_cDragSquare = BoardView().m_cHoverSquare = -1;
  BusyState().m_bShownProblemBusy = 0;
  InvalidateMainWindow(true);
}

bool ExitCheck() {
  if (AskSaveChanges(false) == ASK_CANCELLED) return false;
  return ConfirmQuitWhileSolving();
}

void ShowThreadsHelp() {
  ShowMessageBox(
      g_MainWindow,
      T("Kliknij przycisk z ikoną wątków u dołu, aby zmniejszyć ilość wątków silnika, lub u góry, aby ją zwiększyć. "
        "Kolor liczby wątków mówi, czy liczba ta jest wybrana automatycznie, czy ustawiona ręcznie.\n\n"
        "Otwórz okno Opcje, aby zmienić również ilość poziomów wielowątkowości (domyślnie równolegle analizowane są "
        "tylko różne możliwości pierwszego ruchu, chyba że procesor ma co najmniej 6 rdzeni - wtedy domyślnie wybrane "
        "są dwa poziomy wielowątkowości).\n\nProcesory, na których działa program, można wybrać w menu "
        "Priorytet -> Koligacja procesorów.",
        "Click the button with the thread icon at its bottom to decrease number of engine threads or at its top in "
        "order to increase number of engine threads.\n\nOpen Options dialog box to be able to change also number of "
        "levels of multithreading (by default only various possibilities of the first move are analyzed in "
        "parallel, unless your processor has at least 6 cores - in such case two levels of multithreading are "
        "selected by default)",
        "Клацніть кнопку з піктограмою потоків унизу, щоб зменшити кількість потоків рушія, або вгорі, щоб "
        "збільшити її.\n\nВідкрийте вікно Параметри, щоб змінити також кількість рівнів багатопотоковості (типово "
        "паралельно аналізуються лише різні можливості першого ходу, якщо ваш процесор не має щонайменше 6 ядер - "
        "у такому разі типово вибрано два рівні багатопотоковості)"),
      CaptionInformation(), MB_ICONINFORMATION);
}
