/*
 * Brings the main menu's ticks and enabled items, the control tooltips and the remaining-moves box
 * in line with the program's present state. RefreshControls is the entry for every thread: on the
 * GUI thread the work runs at once, from another it is queued there. The work first updates the
 * position, language and priority, which need no shown problem, then reads the solving, playback
 * and history state into local flags and derives the items from them. Nothing is remembered
 * between calls, so a change of state shows in the menu only after another refresh.
 */
#include "gui/control_refresh.h"
#include "gui/command_ids.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMetaObject>

#include "board/board_geometry.h"
#include "gui/busy_state.h"
#include "gui/edit_history.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/menus.h"
#include "gui/problem_commands.h"
#include "gui/shown_board.h"
#include "gui/window_state.h"
#include "platform/language.h"
#include "platform/process_affinity.h"
#include "platform/process_priority.h"
#include "problem/chess_problem.h"

namespace {

// Language 0 gives Polish, 2 Ukrainian and any other number English. The result is looked up as a
// key in m_mapVariants, so it must match the stored name letter for letter, or the items for the
// main variant stay disabled.
const char* MainVariantName(std::int32_t language) {
  return language == 0 ? "Wariant główny" : language == 2 ? "Основний варіант" : "Main variant";
}

void SetTooltipText(TControlTooltip which, const std::string& text) {
  WindowState().m_aControlTooltips[which].m_sText = text;
}

void RefreshOnGuiThread() {
  // A command may have changed the shown position.
  RefreshShownPosition();
  // Step 1: nothing to refresh before the window and its menus exist.
  if (!PaintSync().m_bWindowReady.load() || !g_Menus) return;
  // Step 2: the texts follow the chosen language.
  ApplyLanguage();
  // Step 3: tick the process priority as the system reports it.
  const std::uint32_t priority = GetProcessPriorityClass();
  // The value comes from the system and not from the last menu choice, so a priority that was
  // refused or changed elsewhere still shows correctly.
  ProcessInfo().m_uPriorityClass.store(priority);
  // Realtime has no item of its own among these five and ticks High; a value that matches none
  // leaves all five unticked.
  CheckMainMenuItem(CMD_PRIORITY_HIGH, priority == HIGH_PRIORITY_CLASS || priority == REALTIME_PRIORITY_CLASS);
  CheckMainMenuItem(CMD_PRIORITY_ABOVE_NORMAL, priority == ABOVE_NORMAL_PRIORITY_CLASS);
  CheckMainMenuItem(CMD_PRIORITY_NORMAL, priority == NORMAL_PRIORITY_CLASS);
  CheckMainMenuItem(CMD_PRIORITY_BELOW_NORMAL, priority == BELOW_NORMAL_PRIORITY_CLASS);
  CheckMainMenuItem(CMD_PRIORITY_LOW, priority == IDLE_PRIORITY_CLASS);
  // Step 4: the state the items depend on; nothing more without a shown problem.
  TChessProblem* problem = CurrentProblemOrNull();
  const TChessboard* board = g_ShownBoard;
  // Everything below reads through both pointers. On this return the items and tooltips that
  // follow keep their former state.
  if (!board || !problem) return;
  // Inputs.
  const bool busy = IsCurrentProblemBusy() || WatchedThreads().m_bRegressionRunning.load();
  // Both values are read once, so that all items below judge the same state even if another thread
  // changes it meanwhile. Zero is the resting state; 2 is handled as paused, since it turns Pause
  // off and Resume on.
  const std::uint8_t S = Presentation().m_ucMainVariantAfterSolve.load();
  const std::uint8_t H = Presentation().m_ucVariant.load();
  const bool idle = !busy && S == 0 && H == 0;
  // Compares board objects, not positions: a line of moves that leads back to the starting
  // placement still counts as moved.
  const bool moved = !busy && board != problem->m_pStartBoard;
  bool redoAvailable = false;
  {
    // The lock covers only the lookup and is released at the end of this block, before any menu
    // work. Using find keeps the lookup from adding an empty entry for a problem without redo
    // moves.
    std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
    auto it = EditHistoryState().m_RedoMoves.find(problem->m_nId);
    redoAvailable = it != EditHistoryState().m_RedoMoves.end() && !it->second.m_vEntries.empty();
  }
  const bool redo = !busy && redoAvailable;
  // An odd count means White is to move: with 3 plies left it is White's turn, after one move 2
  // are left and it is Black's. Zero is even too, so the items for Black's defence must also test
  // d0.
  const bool white = (board->m_usPliesLeft & 1) != 0;
  const bool d0 = board->m_usPliesLeft == 0;
  const bool later = board->m_usPliesLeft < board->m_usRootPlies;
  const bool pausedAll = IsWholeSolvePaused(problem);
  const bool changed = IsCurrentProblemChanged();
  const bool hasVariants = !problem->m_mapVariants.empty();
  const std::int32_t language = g_LanguageId.load();
  const bool hasMainVariant = problem->m_mapVariants.count(MainVariantName(language)) != 0;
  // Step 5: tick the problem type; only direct mates can be chosen.
  CheckMainMenuItem(CMD_DIRECT_MATE, problem->m_nType == PROBLEM_DIRECT_MATE);
  CheckMainMenuItem(CMD_SELFMATE, problem->m_nType == PROBLEM_SELFMATE);
  EnableMainMenuItem(CMD_SELFMATE, false);
  EnableMainMenuItem(CMD_HELPMATE, false);
  // Step 6: enable the edit, save and copy items as far as the state allows.
  EnableMainMenuItem(CMD_SAVE, changed);
  // While idle the edit stacks decide; during a solve the second test can enable the item by
  // itself, although the other editing items are off.
  EnableMainMenuItem(CMD_UNDO_EDIT, (idle && !EditHistoryState().m_UndoStack.empty()) || CanUndoEditWhileBusy());
  EnableMainMenuItem(CMD_REDO_EDIT, (idle && !EditHistoryState().m_RedoStack.empty()) || CanRedoEditWhileBusy());
  for (int id : {CMD_TOGGLE_SETUP_MODE, CMD_STIPULATION_UP, CMD_STIPULATION_DOWN, CMD_STIPULATION_UP_TEN,
                 CMD_STIPULATION_DOWN_TEN})
    EnableMainMenuItem(id, idle);
  for (int id : {CMD_COPY_MOVES_FULL, CMD_COPY_MOVES_SHORT}) EnableMainMenuItem(id, idle && moved);
  for (int id : {CMD_COPY_VARIANTS_FULL, CMD_COPY_VARIANTS_SHORT}) EnableMainMenuItem(id, hasVariants);
  for (int id : {CMD_START, CMD_ASK_HEURISTICS_START, CMD_ASK_HEURISTICS_START_ALL})
    EnableMainMenuItem(id, idle && white);
  // These need the full move count as well as White to move. With 3 root plies and 1 left, white
  // and later are both true, so the plain start stays enabled and these two do not.
  for (int id : {CMD_HYBRID_BRUTE_FORCE, CMD_BRUTE_FORCE}) EnableMainMenuItem(id, idle && white && !later);
  EnableMainMenuItem(CMD_START_ALL_SOLUTIONS, idle && white && !moved);
  for (int id : {CMD_BLACK_DEFENCE, CMD_BLACK_DEFENCE_THOROUGH}) EnableMainMenuItem(id, idle && !white && !d0);
  EnableMainMenuItem(CMD_SOLVE_AND_SHOW, idle && !d0);
  EnableMainMenuItem(CMD_ANALYSIS_SETTINGS, busy && !later);
  // The exact opposite of idle. While it holds, either Pause or Resume is enabled but not both:
  // Resume asks for pausedAll, S == 2 or H == 2, and Pause for none of them.
  const bool running = busy || S != 0 || H != 0;
  EnableMainMenuItem(CMD_STOP, running);
  EnableMainMenuItem(CMD_PAUSE, running && !pausedAll && S != 2 && H != 2);
  // Needs a real solve, not just playback, and one particular followed thread; -1 stands for none.
  EnableMainMenuItem(CMD_PAUSE_ONE_THREAD,
                     busy && !pausedAll && ProgressPanel().m_nFollowedThread.load() != -1 && S != 2 && H != 2);
  EnableMainMenuItem(CMD_RESUME, (pausedAll || S == 2 || H == 2) && running);
  for (int id : {CMD_FIND_NEXT, CMD_FIND_PREVIOUS}) EnableMainMenuItem(id, LastSearchFoundProblems());
  EnableMainMenuItem(CMD_UNDO_MOVE, idle && moved);
  EnableMainMenuItem(CMD_REDO_MOVE, idle && redo);
  EnableMainMenuItem(CMD_COMMENT_LAST_MOVE, idle && later);
  EnableMainMenuItem(CMD_PREVIOUS_PROBLEM, g_CurrentProblem != g_ProblemFile.m_mapProblems.begin());
  // The position counts from 0. With three entries, position 0 allows only forward, 1 allows both
  // and 2 only back, as 2 + 1 equals the size.
  EnableMainMenuItem(CMD_HISTORY_BACK, EditHistoryState().m_nProblemHistoryPos >= 1);
  EnableMainMenuItem(CMD_HISTORY_FORWARD, static_cast<std::int32_t>(EditHistoryState().m_ProblemHistory.size()) !=
                                              EditHistoryState().m_nProblemHistoryPos + 1);
  EnableMainMenuItem(CMD_SORT_INDICATIONS, idle);
  EnableMainMenuItem(CMD_SKIP_ANALYSED_MOVE, busy);
  for (int id : {CMD_CLEAR_TEMP_REGISTER, CMD_LOAD_TEMP_REGISTER, CMD_READ_TEMP_REGISTER}) EnableMainMenuItem(id, idle);
  // Unlike clearing and loading, saving is also allowed during a solve, provided the whole solve
  // is paused.
  for (int id : {CMD_SAVE_TEMP_REGISTER, CMD_SAVE_TEMP_REGISTER_AS})
    EnableMainMenuItem(id, S == 0 && H == 0 && (!busy || pausedAll));
  for (int id : {CMD_REGRESSION_TEST, CMD_QUICK_REGRESSION_TEST}) EnableMainMenuItem(id, idle);
  for (int id : {CMD_NEXT_OF_TYPE, CMD_PREVIOUS_OF_TYPE, CMD_VERIFY_PRECALC, CMD_VERIFY_PARTIAL_PRECALC,
                 CMD_PRECALCULATE, CMD_CHECK_PRECALC_FILES, CMD_CHECK_PRECALC_FILES_RESUME, CMD_MAX_MATE_NEXT,
                 CMD_MAX_MATE_PREVIOUS, CMD_PASTE_BY_INDEX, CMD_POSITION_INFORMATION})
    EnableMainMenuItem(id, idle);
  // S is left out on purpose of the test here and in the next group, so a nonzero S alone does not
  // block saving or showing variants.
  for (int id : {CMD_SAVE_MAIN_VARIANT, CMD_SAVE_VARIANT}) EnableMainMenuItem(id, !busy && later && H == 0);
  for (int id : {CMD_SHOW_MAIN_VARIANT, CMD_ANIMATE_MAIN_VARIANT})
    EnableMainMenuItem(id, !busy && H == 0 && hasMainVariant);
  EnableMainMenuItem(CMD_STOP_ANIMATION, H != 0);
  for (int id : {CMD_SHOW_VARIANT, CMD_ANIMATE_VARIANT, CMD_REMOVE_VARIANT})
    EnableMainMenuItem(id, !busy && H == 0 && hasVariants);
  // Step 7: the texts are Polish in every language; the titles follow it.
  if (WindowState().m_aControlTooltips[TT_PROGRESS_SIZE].m_bCreated) {
    SetTooltipText(TT_PLIES_ARROW, busy ? ""
                                        : "Kliknij u dołu/u góry, by zmniejszyć/zwiększyć ilość ruchów (w trybie "
                                          "ustawiania pozycji)");
    SetTooltipText(TT_PROGRESS_SIZE, busy ? "" : "Kliknij, aby zmienić rozmiar panelu postępu");
    SetTooltipText(TT_UNDO, moved ? "Cofnij ostatni ruch (prawy klawisz: kilka ruchów)" : "");
    SetTooltipText(TT_REDO, redo ? "Ponów wykonanie ruchu (prawy klawisz: kilka ruchów)" : "");
    SetTooltipText(TT_THREADS, busy ? ""
                                    : "Kliknij u dołu/u góry, by zmniejszyć/zwiększyć ilość wątków (dotyczy "
                                      "tylko analizy pierwszego ruchu)");
    SetTooltipText(TT_SETUP, busy ? "" : "Zacznij/zakończ ustawianie pozycji");
    SetTooltipText(TT_SAVE, changed ? "Zapisz zmiany do pliku" : "");
    // This tooltip has its own created flag and is tested apart from the group. Its text needs a
    // running solve with at least two threads, as one thread leaves nothing to switch between.
    if (WindowState().m_aControlTooltips[TT_THREAD_PEEK].m_bCreated)
      SetTooltipText(TT_THREAD_PEEK, busy && problem->m_nThreads >= 2
                                         ? "Kliknij u dołu/u góry, aby zmienić podglądany wątek (A = losowo "
                                           "informacja z różnych wątków)"
                                         : "");
    std::string tags = language == 0 ? "Tagi" : language == 2 ? "Мітки" : "Tags";
    if (!problem->m_setTags.empty()) {
      tags += ": ";
      bool first = true;
      for (const std::string& tag : problem->m_setTags) {
        if (!first) tags += ", ";
        tags += tag;
        first = false;
      }
    }
    SetTooltipText(TT_TAG, tags);
    SetTooltipText(TT_MAIN_VARIANT, busy ? "" : "Oznacz jako wariant główny (prawy klawisz: menu kontekstowe)");
  }
  // Step 8: tick the processors of the process's affinity mask.
  std::uint64_t processMask = 0, systemMask = 0;
  // The board's square numbers serve as bit numbers of the 64-bit mask. A mask of 5, binary 101,
  // ticks the items for processors 0 and 2; a processor without a menu item is skipped.
  if (GetProcessAffinityMasks(processMask, systemMask))
    for (const int i : board_geometry::kAllSquares)
      if (QAction* item = MainMenuItem(CMD_AFFINITY_FIRST + i)) {
        // Must precede setChecked, because only a checkable action can be checked.
        item->setCheckable(true);
        item->setChecked((processMask >> i) & 1);
      }
  // Step 9: the remaining-moves box shows only while a solve runs.
  if (g_MainWindow && g_MainWindow->RemainingMovesCheckBox()) g_MainWindow->RemainingMovesCheckBox()->setVisible(busy);
}

}  // namespace

void RefreshControls() {
  if (!PaintSync().m_bWindowReady.load()) return;
  if (IsGuiThread()) {
    RefreshOnGuiThread();
    return;
  }
  // The queued call returns before the refresh has happened, and the state is read when it runs,
  // not when it was requested. A caller on another thread must not count on updated controls right
  // after this.
  if (g_MainWindow)
    QMetaObject::invokeMethod(
        g_MainWindow, [] { RefreshOnGuiThread(); }, Qt::QueuedConnection);
}
