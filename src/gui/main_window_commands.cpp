// The command dispatch of the main window: every menu item, accelerator,
// drawn button and popup-menu item arrives here by its numeric id, as it
// arrived at the window procedure the window stands for.
#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <algorithm>
#include <exception>
#include <set>

#include "board/global_register_registry.h"
#include "board/position_id.h"
#include "board/solve_control.h"
#include "board/text_helpers.h"
#include "gui/board_mouse.h"
#include "gui/board_moves.h"
#include "gui/busy_state.h"
#include "gui/clipboard_dialog_commands.h"
#include "gui/command_dispatch.h"
#include "gui/command_ids.h"
#include "gui/control_refresh.h"
#include "gui/default_files.h"
#include "gui/edit_history.h"
#include "gui/file_commands.h"
#include "gui/file_dialogs.h"
#include "gui/global_register_commands.h"
#include "gui/gui_state.h"
#include "gui/inplace_boxes.h"
#include "gui/inplace_edits.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/precalc_commands.h"
#include "gui/precalc_verification_commands.h"
#include "gui/problem_commands.h"
#include "gui/problem_navigation.h"
#include "gui/regression_commands.h"
#include "gui/setup_mode.h"
#include "gui/shown_board.h"
#include "gui/small_dialogs.h"
#include "gui/solving_commands.h"
#include "gui/status_text.h"
#include "gui/tray_affinity.h"
#include "gui/variant_menus.h"
#include "gui/variants.h"
#include "gui/window_state.h"
#include "platform/language.h"
#include "platform/process_priority.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"

namespace {

// Arguments go Polish, English, Ukrainian, the order of the language ids 0, 1 and 2 that
// SwitchLanguage stores. The result is an owned string, so it can be joined with other text.
std::string T(const char* polish, const char* english, const char* ukrainian) {
  return PickLanguageText(polish, english, ukrainian);
}

void SetPriority(std::uint32_t priorityClass) {
  // Raising the priority needs privileges; a refusal leaves the ticks on
  // the class the process really has.
  if (!SetProcessPriorityClass(priorityClass))
    ShowMessageBox(g_MainWindow,
                   T("Nie można ustawić tego priorytetu (wymaga uprawnień administratora).",
                     "This priority cannot be set (it needs administrator privileges).",
                     "Неможливо встановити цей пріоритет (потрібні права адміністратора)."),
                   CaptionInformation(), MB_ICONINFORMATION);
  // Runs after success and after a refusal alike, since in both cases the menu has to show the
  // class the process has now.
  RefreshControls();
}

// Stores the language id, then brings the stored status text, the drawing and the controls in line
// with it. Nothing changes while a regression test runs: the user gets a message and the old
// language stays.
void SwitchLanguage(std::int32_t language) {
  if (WatchedThreads().m_bRegressionRunning) {
    ShowMessageBox(
        g_MainWindow,
        T("Nie można zmienić języka podczas trwania testu regresyjnego.",
          "Language cannot be changed during regression test.", "Мова не може бути змінена під час тесту регресії"),
        CaptionInformation(), MB_ICONINFORMATION);
    return;
  }
  // Compared before the store below; afterwards the two values would be equal and the status text
  // would keep its old language.
  const bool changed = g_LanguageId.load() != language;
  g_LanguageId.store(language);
  // Has to follow the store, because a text composed earlier would still pick the old language.
  // Choosing the language already in use skips this step but still repaints and refreshes.
  if (changed) RecomposeStatusText();
  InvalidateMainWindow(true);
  RefreshControls();
}

// Commands 195 and 196: the problem becomes a direct mate or a selfmate.
void SetProblemKind(std::uint8_t type) {
  // Without a current problem, or while it is being solved, the command does nothing, so the
  // stipulation cannot change under a running solve.
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem || IsCurrentProblemBusy()) return;
  // Every move taken back.
  if (g_ShownBoard != problem->m_pStartBoard) ShowBoard(problem->m_pStartBoard, false, false);
  // The old kind decides which conversion applies. Only a switch between direct mate and selfmate
  // converts the length and empties the temporary register; from another kind, or to the same
  // kind, just the steps after the two branches run.
  const std::uint8_t was = problem->m_nType;
  if (type == PROBLEM_DIRECT_MATE && was == PROBLEM_SELFMATE) {
    // Integer division turns plies into moves, with one move as the least: 6 plies give 3 moves,
    // and 1 ply gives 0, raised to 1.
    SetDirectMateMoves(problem, static_cast<std::uint16_t>(std::max(problem->m_nPlies / 2, 1)));
    if (TAggregatedTemporaryChessboardRegister* reg = FindTemporaryRegister(problem)) reg->Clear(0, 0);
  } else if (type == PROBLEM_SELFMATE && was == PROBLEM_DIRECT_MATE) {
    // Rounds up instead of down, so a direct mate of 5 plies becomes (5 + 1) / 2 = 3 moves. The
    // register is emptied afterwards because its entries were gathered under the other kind of
    // problem.
    SetSelfmateMoves(problem, static_cast<std::uint16_t>((problem->m_nPlies + 1) / 2));
    if (TAggregatedTemporaryChessboardRegister* reg = FindTemporaryRegister(problem)) reg->Clear(0, 0);
  }
  UnloadGlobalRegisters(true);
  problem->m_nType = type;
  TChessboard* board = g_ShownBoard;
  // Read again after the conversions above, so that the board gets its plies from the converted
  // length and not from the old one.
  const std::uint16_t plies = problem->m_nPlies;
  // Both formulas give the board an odd number of plies. For a direct mate 5 and 6 both give 5, as
  // (6 + 1) / 2 is 3 and 3 * 2 - 1 is 5; for a selfmate 6 and 7 both give 7, as the lowest bit is
  // cleared before 1 is added.
  board->m_usRootPlies = board->m_usPliesLeft = type == PROBLEM_DIRECT_MATE
                                                    ? static_cast<std::uint16_t>(((plies + 1) / 2) * 2 - 1)
                                                    : static_cast<std::uint16_t>((plies & ~1u) + 1);
  InvalidateMainWindow(true);
  RefreshControls();
}

// Empties the temporary register of the current problem together with its solved position costs.
// The question appears only while a solve is running; an answer other than OK then leaves
// everything as it was.
void ClearTemporaryRegister() {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem) return;
  if (IsCurrentProblemBusy() &&
      ShowMessageBox(g_MainWindow,
                     T("Rozwiązywanie problemu w toku. Czy na pewno chcesz opróżnić rejestr tymczasowy?",
                       "Analysis pending. Are you sure you want to delete temporary data from memory?",
                       "Вирішується проблема. Ви впевнені, що хочете очистити тимчасовий реєстр?"),
                     CaptionQuestion(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  if (TAggregatedTemporaryChessboardRegister* reg = FindTemporaryRegister(problem)) reg->Clear(0, 0);
  // Runs even when the problem has no temporary register, because the costs are kept apart from
  // it.
  ClearSolvedPositionCosts(problem);
}

// Command 183: the id of the shown position, copied and shown.
void ShowPositionId() {
  if (!g_ShownBoard) return;
  // Building the id or the FEN text can throw; the error's own text is then shown as a warning,
  // and the clipboard is left alone because copying comes after the text is complete.
  try {
    const std::string id = ToAlphanum6(TChessboardId(g_ShownBoard->m_ucSquares));
    // The id appears twice: alone, and with CasePatternKey(id) as an extension. The key gives ids
    // that differ only in letter case different file names where the file system ignores case.
    std::string text = " Id: " + id +
                       (g_LanguageId == 0 ? "\n Id (jako unikalna nazwa pliku): " : "\n Id (as a unique file name): ") +
                       id + "." + CasePatternKey(id);
    // The FEN line is added only when no item of the progress panel is hovered. While one is
    // hovered, PaintBoard draws that item's position instead of g_ShownBoard.
    if (ProgressPanel().m_shHoveredItem < 0) text += "\n FEN code: " + GetFenString(g_ShownBoard, false);
    CopyTextToClipboard(text);
    ShowMessageBox(g_MainWindow, text, CaptionInformation(), MB_ICONINFORMATION);
  } catch (const std::exception& error) {
    ShowMessageBox(g_MainWindow, error.what(), CaptionError(), MB_ICONWARNING);
  }
}

// Links open only as web addresses, in the desktop's browser.
void OpenLinkOfMenu() {
  // The menu index selects one of the link slots 0 to 4 that the painter fills; 5 or more selects
  // none and ends the command before the array is read.
  if (WindowState().m_ucLinkMenuIndex >= 5) return;
  // StrictMode makes a malformed address invalid, where Qt's tolerant parsing would try to repair
  // it and open something other than the text shown.
  const QUrl url(QString::fromUtf8(WindowState().m_aLinkUrls[WindowState().m_ucLinkMenuIndex].c_str()),
                 QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (url.isValid() && (scheme == "http" || scheme == "https")) QDesktopServices::openUrl(url);
}

// Moves through the list of visited problems by step. With 3 entries and the position at 2, a step
// of +1 gives 3, which is outside the list, so the position stays at 2 and nothing is shown.
void GoToHistoryEntry(int step) {
  const std::int32_t position = EditHistoryState().m_nProblemHistoryPos + step;
  if (position < 0 || position >= static_cast<std::int32_t>(EditHistoryState().m_ProblemHistory.size())) return;
  // The new position is stored before the jump. The jump passes false as its third argument,
  // unlike the other GoToProblem calls here, which pass true.
  EditHistoryState().m_nProblemHistoryPos = position;
  GoToProblem(EditHistoryState().m_ProblemHistory[static_cast<std::size_t>(position)], true, false, true);
}

}  // namespace

// Returns true when the id was taken, even if the action then had nothing to do, and false when no
// handler knows it. The variant and affinity ranges are tested first, so they need not lie inside
// the dispatched range; an id in that range without a case here goes on to
// DispatchClipboardAndDialogCommand.
bool RunCommandHandler(TMainWindow* window, int id) {
  // Variant items of the marker menu.
  if (id >= CMD_VARIANT_ITEM_FIRST && id <= CMD_VARIANT_ITEM_LAST) {
    OnVariantListItem(id);
    return true;
  }
  if (id >= CMD_AFFINITY_FIRST && id <= CMD_AFFINITY_LAST) {
    // The item's distance from the first affinity id is its zero-based index, so the ids of this
    // range must stay consecutive.
    ToggleAffinityItem(static_cast<std::uint16_t>(id - CMD_AFFINITY_FIRST));
    return true;
  }
  if (id < CMD_FIRST_DISPATCHED || id > CMD_LAST_DISPATCHED) return false;
  switch (id) {
    // File.
    case CMD_OPEN_DEFAULT_FILE:
      OpenProblemFile(DefaultProblemFilePath(), false);
      return true;
    case CMD_OPEN_SAMPLE_FILE:
      OpenSampleProblemFile();
      return true;
    case CMD_OPEN_FILE:
    case CMD_ACCEL_OPEN_FILE:
      OpenProblemFile("", false);
      return true;
    case CMD_SAVE:
    case CMD_SAVE_BUTTON:
    case CMD_ACCEL_SAVE:
      SaveProblemFile();
      return true;
    case CMD_SAVE_AS:
      SaveProblemFileAs();
      return true;
    case CMD_NEW_FILE:
      NewProblemFile();
      return true;
    case CMD_APPEND_PROBLEMS:
      AppendProblemsFromFile();
      return true;
    case CMD_REMOVE_PROBLEMS_OF_FILE:
      RemoveProblemsOfOtherFile();
      return true;
    case CMD_EXIT:
      // Goes through the window's closeEvent like any other close, so the window can still stay
      // open.
      window->close();
      return true;
    // These ids are taken without any action; returning true keeps them from reaching the second
    // dispatcher.
    case CMD_NO_OPERATION:
    case CMD_HELPMATE:
    case CMD_UNLISTED_219:
      return true;
    // Position.
    case CMD_TOGGLE_SETUP_MODE:
      ToggleSetupMode();
      return true;
    case CMD_UNDO_EDIT:
      UndoEdit();
      return true;
    case CMD_REDO_EDIT:
      RedoEdit();
      return true;
    // What the arrows beside the number of moves do, by one move or by ten.
    case CMD_STIPULATION_UP:
      ChangeStipulation(+1);
      return true;
    case CMD_STIPULATION_DOWN:
      ChangeStipulation(-1);
      return true;
    case CMD_STIPULATION_UP_TEN:
      ChangeStipulation(+10);
      return true;
    case CMD_STIPULATION_DOWN_TEN:
      ChangeStipulation(-10);
      return true;
    // Problem.
    case CMD_UNDO_MOVE:
      UndoMove(true, false);
      return true;
    case CMD_REDO_MOVE:
      RedoMove(false);
      return true;
    case CMD_NEW_MOVE_TASK:
      NewGameProblem();
      return true;
    case CMD_DIRECT_MATE:
      // The moves are taken back first, so that SetProblemKind sets its plies on the start board
      // and not on a position in the middle of the play.
      UndoAllMoves(false, true);
      SetProblemKind(PROBLEM_DIRECT_MATE);
      return true;
    case CMD_SELFMATE:
      UndoAllMoves(false, true);
      SetProblemKind(PROBLEM_SELFMATE);
      return true;
    case CMD_STOP:
      // The regression flag is cleared whatever else is running. After that only one activity is
      // stopped, in the order precalculation, verification, solving; the early returns keep
      // StopSolving from running for the first two.
      WatchedThreads().m_bRegressionRunning = 0;
      if (IsPrecalculationRunning()) {
        StopPrecalculation();
        return true;
      }
      if (IsVerificationRunning()) {
        StopVerification();
        return true;
      }
      StopSolving();
      return true;
    case CMD_PRECALCULATE:
      StartPrecalculation();
      return true;
    // The global register.
    case CMD_GLOBAL_REGISTER_STATE:
      ShowGlobalRegisterStatus();
      return true;
    case CMD_CHECK_PRECALC_FILES:
      AskAndCheckPrecalcFiles();
      return true;
    case CMD_CHECK_PRECALC_FILES_RESUME:
      CheckPrecalcFiles(true, true);
      return true;
    case CMD_VERIFY_PRECALC:
    case CMD_VERIFY_PARTIAL_PRECALC:
      VerifyShownPrecalcData(id == CMD_VERIFY_PARTIAL_PRECALC);
      return true;
    case CMD_POSITION_INFORMATION:
      ShowPositionInfo();
      return true;
    case CMD_NEXT_OF_TYPE:
    case CMD_PREVIOUS_OF_TYPE:
      // The step comes first because the information box then describes the new position; the
      // invalidation has the board behind the box redrawn to match.
      StepPositionOfType(id == CMD_NEXT_OF_TYPE ? +1 : -1);
      InvalidateMainWindow(true);
      ShowPositionInfo();
      return true;
    case CMD_PASTE_BY_INDEX:
      // A clipboard without text has said so already.
      if (const std::optional<std::string> text = GetClipboardText()) PastePositionByIndex(*text);
      return true;
    case CMD_MAX_MATE_NEXT:
    case CMD_MAX_MATE_PREVIOUS:
      StepMaxMatePosition(id == CMD_MAX_MATE_PREVIOUS);
      return true;
    // Solving.
    case CMD_START:
    case CMD_BLACK_DEFENCE:
    case CMD_ACCEL_START:
      // The first argument asks for all solutions. The second is the kind of run: 0 for a standard
      // one, 1 for brute force and 2 for hybrid brute force.
      StartSolving(false, 0);
      return true;
    case CMD_START_ALL_SOLUTIONS:
    case CMD_BLACK_DEFENCE_THOROUGH:
    case CMD_ACCEL_START_ALL_SOLUTIONS:
      StartSolving(true, 0);
      return true;
    case CMD_SOLVE_AND_SHOW:
    case CMD_ACCEL_SOLVE_AND_SHOW:
      // The play solves and shows the whole main variant, move after move.
      if (IsCurrentProblemBusy()) return true;
      // Set before the start, so the painter shows the start button as busy from the first
      // repaint. The busy test above must precede it, or a solve already running would be followed
      // by a presentation that was not asked for.
      Presentation().m_ucMainVariantAfterSolve.store(1);
      // Holding Shift while giving the command turns the run into one for all solutions.
      StartSolving((QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0, 0);
      return true;
    case CMD_ASK_HEURISTICS_START:
    case CMD_ASK_HEURISTICS_START_ALL:
      // The heuristics dialog is shown at the next root, once.
      Presentation().m_bAskHeuristicsOnce = 1;
      StartSolving(id == CMD_ASK_HEURISTICS_START_ALL, 0);
      return true;
    case CMD_DOUBTFULNESS_CHECK:
      ShowDoubtfulnessCheck();
      return true;
    case CMD_BRUTE_FORCE:
      if (ShowMessageBox(g_MainWindow,
                         "Brute force run is a run without any heuristics and with many settings overridden for "
                         "optimized search to exclude existence of any solutions.\n\nDo you want to continue?",
                         CaptionQuestion(), MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        StartSolving(true, 1);
      return true;
    case CMD_HYBRID_BRUTE_FORCE: {
      const int answer = ShowMessageBox(
          g_MainWindow,
          "Hybrid brute force run consists of two phases:\n* a standard run with heuristics to find one solution\n* "
          "a brute force run to make sure that no other solutions exist.\n\nNote that in the second phase (brute "
          "force run) many settings are overridden (number of threads, scheduler, MTL, safe mode, LFQM depth).\n\n* "
          "Select 'Yes' to proceed with standard heuristics for the first stage\n* Select 'No' to display "
          "heuristics selection window (for the first stage of hybrid brute force)",
          CaptionQuestion(), MB_YESNOCANCEL | MB_ICONQUESTION);
      // Cancel has to leave before the start below. Yes falls straight through to it, while No
      // first sets the flag that brings up the heuristics dialog for the first phase.
      if (answer == IDCANCEL) return true;
      if (answer == IDNO) Presentation().m_bAskHeuristicsOnce = 1;
      StartSolving(false, 2);
      return true;
    }
    case CMD_PAUSE:
      PauseSolving(false);
      return true;
    case CMD_PAUSE_ONE_THREAD:
      PauseSolving(true);
      return true;
    case CMD_RESUME:
      ResumeSolving();
      return true;
    case CMD_SKIP_ANALYSED_MOVE:
      // Not tied to a hovered item: the request names the first move and all threads, with mode 0
      // and a count of 1, the same mode and count as CMD_SKIP_TO_NEXT_MOVE below.
      RequestMoveChange(FIRST_MOVE_REQUEST, TARGET_ALL_THREADS, 0, 1);
      return true;
    case CMD_ANALYSIS_SETTINGS:
      ShowAnalysisSettings();
      return true;
    // The menu of an item of the analysis line: requests at that item's
    // level, to the thread that made it.
    case CMD_SKIP_TO_NEXT_MOVE:
    case CMD_SWAP_WITH_NEXT_MOVE:
    case CMD_ANALYSE_MOVE_LAST:
    case CMD_SKIP_FIVE_MOVES:
    case CMD_SKIP_TO: {
      const TProgressPanel& panel = ProgressPanel();
      // Mode 1 swaps with the next move, 2 puts the move last and 0 skips. The count matters for
      // the skips: CMD_SKIP_FIVE_MOVES sends 5, CMD_SKIP_TO sends -1 in place of a fixed number,
      // and the rest send 1.
      const std::uint8_t mode = id == CMD_SWAP_WITH_NEXT_MOVE ? 1 : id == CMD_ANALYSE_MOVE_LAST ? 2 : 0;
      const std::int8_t count = id == CMD_SKIP_FIVE_MOVES ? 5 : id == CMD_SKIP_TO ? -1 : 1;
      RequestMoveChange(panel.m_usHoveredItemPlies, static_cast<std::int16_t>(panel.m_usHoveredItemSlot), mode, count);
      return true;
    }
    case CMD_PROGRESS_AREA:
    case CMD_ACCEL_PROGRESS_AREA:
      ToggleProgressPanel(true);
      return true;
    case CMD_NEXT_PROBLEM:
    case CMD_ACCEL_NEXT_PROBLEM:
      // With false as the second argument the first is a step from the current problem; with true,
      // as in the first and last problem commands, it is the problem's key in the map.
      GoToProblem(1, false, true, true);
      return true;
    case CMD_PREVIOUS_PROBLEM:
    case CMD_ACCEL_PREVIOUS_PROBLEM:
      GoToProblem(-1, false, true, true);
      return true;
    case CMD_NEW_PROBLEM:
    case CMD_ACCEL_NEW_PROBLEM:
      NewProblem();
      return true;
    case CMD_FIRST_PROBLEM:
    case CMD_ACCEL_FIRST_PROBLEM:
      // The map is ordered by key, so begin() holds the lowest problem number and rbegin() the
      // highest. An empty file has neither, and the command then does nothing.
      if (!g_ProblemFile.m_mapProblems.empty())
        GoToProblem(g_ProblemFile.m_mapProblems.begin()->first, true, true, true);
      return true;
    case CMD_LAST_PROBLEM:
    case CMD_ACCEL_LAST_PROBLEM:
      if (!g_ProblemFile.m_mapProblems.empty())
        GoToProblem(g_ProblemFile.m_mapProblems.rbegin()->first, true, true, true);
      return true;
    case CMD_HISTORY_BACK:
      GoToHistoryEntry(-1);
      return true;
    case CMD_HISTORY_FORWARD:
      GoToHistoryEntry(+1);
      return true;
    case CMD_PROBLEM_NUMBER:
    case CMD_ACCEL_PROBLEM_NUMBER:
      OpenProblemCombo(false);
      return true;
    case CMD_PROBLEM_LIST:
    case CMD_ACCEL_PROBLEM_LIST:
      OpenProblemCombo(true);
      return true;
    case CMD_TAG_ADD:
      OpenTagCombo(false);
      return true;
    case CMD_TAG_REMOVE:
      OpenTagCombo(true);
      return true;
    case CMD_COMMENT_LAST_MOVE:
      CommentLastMove();
      return true;
    case CMD_EDIT_MOVE_COMMENT:
      EditCommentOfMenuMove();
      return true;
    case CMD_EDIT_DESCRIPTION:
      OpenDescriptionEditor();
      return true;
    // Variants.
    case CMD_SAVE_MAIN_VARIANT:
      SaveMovesAsMainVariant();
      return true;
    case CMD_SAVE_VARIANT:
      OpenVariantNameCombo(VARIANT_BOX_STORE);
      return true;
    case CMD_SHOW_MAIN_VARIANT:
      ShowMainVariant(true, true, false, true);
      return true;
    case CMD_ANIMATE_MAIN_VARIANT:
      ShowMainVariant(true, false, true, true);
      return true;
    case CMD_SHOW_VARIANT:
      OpenVariantNameCombo(VARIANT_BOX_SHOW);
      return true;
    case CMD_ANIMATE_VARIANT:
      OpenVariantNameCombo(VARIANT_BOX_PRESENT);
      return true;
    case CMD_STOP_ANIMATION:
      StopVariantPresentation();
      return true;
    case CMD_RENAME_VARIANT:
      // A variant already chosen for renaming is kept; only without one does the variant now
      // followed on the board become the default.
      if (!VariantBoxState().m_ToRename) VariantBoxState().m_ToRename = VariantFollowedBeyondMain();
      OpenVariantNameCombo(VARIANT_BOX_RENAME);
      return true;
    case CMD_REMOVE_VARIANT:
      OpenVariantNameCombo(VARIANT_BOX_DELETE);
      return true;
    case CMD_IMPORT_TAGS:
      ImportTagsFromFile();
      return true;
    // View.
    case CMD_FLIP_BOARD:
      // Only the view changes: squares keep their numbering, and the painter reads this flag when
      // it places the cells and picks the coordinate strips.
      BoardView().m_bFlipped = BoardView().m_bFlipped ? 0 : 1;
      InvalidateMainWindow(true);
      return true;
    // Advanced.
    case CMD_CLEAR_TEMP_REGISTER:
      ClearTemporaryRegister();
      return true;
    case CMD_LOAD_TEMP_REGISTER:
      LoadShownTempRegister(false);
      return true;
    case CMD_READ_TEMP_REGISTER:
      LoadShownTempRegister(true);
      return true;
    case CMD_POSITION_ID:
      ShowPositionId();
      return true;
    case CMD_REGRESSION_TEST:
      StartRegressionTest(false);
      return true;
    case CMD_QUICK_REGRESSION_TEST:
      StartRegressionTest(true);
      return true;
    case CMD_CHECK_FENS_OF_FILE: {
      // An empty path means that no file was chosen, and the command ends without a check.
      const std::string path = OpenFileDialog("*");
      if (!path.empty()) CheckFensOfFile(path);
      return true;
    }
    // Priority.
    case CMD_PRIORITY_HIGH:
      SetPriority(HIGH_PRIORITY_CLASS);
      return true;
    case CMD_PRIORITY_ABOVE_NORMAL:
      SetPriority(ABOVE_NORMAL_PRIORITY_CLASS);
      return true;
    case CMD_PRIORITY_NORMAL:
      SetPriority(NORMAL_PRIORITY_CLASS);
      return true;
    case CMD_PRIORITY_BELOW_NORMAL:
      SetPriority(BELOW_NORMAL_PRIORITY_CLASS);
      return true;
    case CMD_PRIORITY_LOW:
      SetPriority(IDLE_PRIORITY_CLASS);
      return true;
    // Help and language.
    case CMD_QUICK_START:
      OpenQuickStartHelp();
      return true;
    case CMD_OPEN_README:
      OpenReadme();
      return true;
    case CMD_THREADS_HELP:
      ShowThreadsHelp();
      return true;
    case CMD_LANGUAGE_POLISH:
      SwitchLanguage(0);
      return true;
    case CMD_LANGUAGE_ENGLISH:
      SwitchLanguage(1);
      return true;
    case CMD_LANGUAGE_UKRAINIAN:
      SwitchLanguage(2);
      return true;
    // Tray menu.
    case CMD_SHOW_PROGRAM:
      // The window is brought back before the tray icon goes, so the user keeps a way to reach the
      // program throughout.
      window->showNormal();
      RemoveTrayIcon(window);
      window->show();
      return true;
    case CMD_CLOSE_PROGRAM:
      CloseFromTray(window);
      return true;
    // Analysis-line menu.
    case CMD_POSITION_IN_NEW_INSTANCE:
      ShowPositionInNewInstance();
      return true;
    // Link menu.
    case CMD_OPEN_LINK:
      OpenLinkOfMenu();
      return true;
    case CMD_COPY_LINK:
      // Uses the same limit of five slots as OpenLinkOfMenu, but copies the address whatever its
      // scheme, since nothing is opened.
      if (WindowState().m_ucLinkMenuIndex < 5)
        CopyTextToClipboard(WindowState().m_aLinkUrls[WindowState().m_ucLinkMenuIndex]);
      return true;
    default:
      break;
  }
  return DispatchClipboardAndDialogCommand(id);
}

void TMainWindow::OnCommand(int id, int code) {
  (void)code;
  // A number that no handler takes does nothing.
  RunCommandHandler(this, id);
}
