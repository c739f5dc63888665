/*
 * Carries out the window's start, stop, pause, resume and move-change commands for the shown
 * problem, and builds the texts that describe a running analysis. StartSolving picks the work by
 * the shown board; a direct mate on its start board goes through StartProblemSolve, which prepares
 * the problem on the GUI thread before a solving thread exists. Two play states in Presentation()
 * are shared by these commands (0 off, 1 running, 2 paused) and are looked at before the engine's
 * own state. Stops first cancel the search and then wait while serving events, because an ended
 * thread's result is reported on the GUI thread.
 */
#include "gui/solving_commands.h"

#include <QDialog>
#include <algorithm>
#include <string>

#include "board/search_hooks.h"
#include "gui/analysis_threads.h"
#include "gui/busy_state.h"
#include "gui/control_refresh.h"
#include "gui/gui_state.h"
#include "gui/heuristics_prompt.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/problem_clock.h"
#include "gui/problem_commands.h"
#include "gui/progress_report.h"
#include "gui/result_texts.h"
#include "gui/settings_file.h"
#include "gui/setup_mode.h"
#include "gui/shown_board.h"
#include "gui/small_dialogs.h"
#include "gui/solve_thread.h"
#include "gui/status_text.h"
#include "gui/window_state.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/run_options.h"
#include "problem/safe_mode_rule.h"
#include "register/solved_positions_store.h"
#include "search/special_heuristics_text.h"
#include "session/brute_force_runs.h"
#include "session/shown_position_survey.h"
#include "session/solve_start.h"

namespace {

std::string T(const char* polish, const char* english, const char* ukrainian) {
  return PickLanguageText(polish, english, ukrainian);
}

// Steps of the start of a solve of the problem's start position.
void StartProblemSolve(TChessProblem* problem, bool allSolutions) {
  const std::int32_t id = problem->m_nId;
  // StartSolveProblemThread requires the busy mark; the failure branch at the end takes it back.
  SetCurrentProblemBusy(true);
  InvalidateMainWindow(true);
  // A corner click on the start button keeps the register even with the clearing option on. The
  // same flag goes to the thread below as its stored-result mode.
  if (g_Settings.ClearRegisterOnStartSolving && !WindowState().m_bStartButtonCornerClick) {
    SetStatusText(
        T("Usuwanie danych tymczasowych z pamięci...\n(opcja czyszczenia tych danych przy starcie jest "
          "włączona)",
          "Removing temporary data from memory...\n(the option to clear this data on start solving is on)",
          "Видалення тимчасових даних з пам'яті...\n(опцію очищення цих даних при старті увімкнено)"));
    if (TAggregatedTemporaryChessboardRegister* reg = FindTemporaryRegister(problem)) {
      // A large register takes a while: the text is painted before the clear.
      if (reg->GetElementsIn() != 0 && g_MainWindow != nullptr && g_MainWindow->Canvas() != nullptr)
        g_MainWindow->Canvas()->repaint();
      reg->Clear(0, 0);
    }
  }
  // A brute-force run hangs its overrides only when it starts; they count from here.
  const TSolveOverrides bruteForce = BruteForcePhaseOverrides();
  // Mode 0 is judged by the problem's own pass settings, modes 1 and 2 by the brute-force
  // overrides built above.
  problem->m_bSafeMode =
      SafeModeOf(problem, SolvingState().m_ucBruteForceMode != 0 ? &bruteForce : problem->m_pPassSettings) ? 1 : 0;
  // The pass is prepared here: it may give the problem a new start board,
  // which only this thread may show.
  const std::uint64_t threads = std::clamp<std::uint64_t>(ProcessInfo().m_ullThreadsPerLevel, 1, 255);
  // Replaces the mode bits of the previous run. RequestMoveChange and AnalysisSettingsText read
  // them while the solve runs.
  problem->m_nModeBits = MODE_SET_BY_CALLER | (allSolutions ? MODE_ALL_SOLUTIONS : MODE_KEY_MOVE);
  // The clamp above makes the cast to one byte lossless: a setting of 300 is passed as 255 instead
  // of wrapping to 44, and 0 is passed as 1.
  TChessboard* start = StartSolvePass(problem, static_cast<std::uint8_t>(threads));
  // Set up here, before the thread starts: the solve's own setup then finds
  // the board set up and writes nothing of the board the window paints. A
  // position refused is the solve's to report.
  try {
    // When this throws, start keeps the board returned by StartSolvePass, so there is still a
    // board to show and the thread still starts.
    start = SetUpStartBoard(problem);
  } catch (const std::exception&) {
  }
  ShowBoard(start, true, false);
  // A new solve runs: no stop, pause or request of an earlier one is left.
  problem->StartRun();
  SolvingState().m_bShownProblemSolving.store(1);
  ResetProgressForNewSolve();
  SetStatusText(T("Sprawdzanie typu pozycji wyjściowej...", "Initial position type check...",
                  "Перевірка типу початкової позиції..."));
  ResetProblemClock(id);
  // AnalysisSettingsText gives this as the initial set of heuristics until another text replaces
  // it.
  problem->SetHeuristicsText("initial position check pending...");
  // The heuristics dialog: at every root by the setting, or once on request.
  AttachHeuristicsPrompt(problem, g_Settings.PromptHeuristics != 0, Presentation().m_bAskHeuristicsOnce != 0);
  // Cleared only after it was read above, so the request counts for this one start, even if the
  // thread then fails to start.
  Presentation().m_bAskHeuristicsOnce = 0;
  // On failure StartSolveProblemThread has already told the user, stopped the clock and removed
  // its run. What remains to undo is what was set here: the prompt, the solving flag and the busy
  // mark.
  if (!StartSolveProblemThread(problem, allSolutions, SolvingState().m_ucBruteForceMode,
                               WindowState().m_bStartButtonCornerClick != 0)) {
    DetachHeuristicsPrompt(problem);
    SolvingState().m_bShownProblemSolving.store(0);
    SetCurrentProblemBusy(false);
    InvalidateMainWindow(true);
    return;
  }
  // FinishSolveRun, which takes these marks back, runs on the GUI thread too, so even a solve that
  // ends at once is finished after they are set.
  SetBusyIndicator(1);
  SetProblemClock(id, true);
  SolvingState().m_bClockRunning.store(1);
  StartProgressRepaintTimer();
  RefreshControls();
}

// The play comes to rest where a move still being shown has been played;
// what the stopped search said, if anything, follows the stop.
void ReportMainVariantPlayStopped() {
  WaitWhileServingEvents([] { return Presentation().m_bAnimationRunning.load() == 0; });
  // Read after the wait, since the events served there can change both the status text and the
  // shown board.
  const std::string said = GetStatusText();
  std::string text = MainVariantPlayStoppedText(g_ShownBoard);
  if (!said.empty()) text += "; " + said;
  SetStatusText(text);
  InvalidateMainWindow(true);
}

}  // namespace

// The checks run in a fixed order: paused play, busy problem, setup mode, move task, start
// position, later position. The mode is stored before them, so it changes even when nothing is
// started.
void StartSolving(bool allSolutions, std::uint8_t bruteForceMode) {
  SolvingState().m_ucBruteForceMode = bruteForceMode;
  TChessProblem* problem = CurrentProblemOrNull();
  TChessboard* board = g_ShownBoard;
  if (problem == nullptr || board == nullptr) return;
  // While an earlier stop of this problem is still pending, the command is dropped without a
  // message.
  if (BusyState().m_StoppingProblems.Contains(problem->m_nId)) return;
  // A paused variant play is only set going again, and no search starts. If the main-variant play
  // is paused as well, the next block decides instead.
  if (Presentation().m_ucVariant.load() == 2 && Presentation().m_ucMainVariantAfterSolve.load() != 2) {
    Presentation().m_ucVariant.store(1);
    RefreshControls();
    InvalidateMainWindow(true);
    return;
  }
  // A paused main-variant play goes on by starting a new search from the shown board, so the code
  // falls through with the state back at 1. With no plies left there is nothing to search: the
  // play ends and a paused variant play is released.
  if (Presentation().m_ucMainVariantAfterSolve.load() == 2) {
    Presentation().m_ucMainVariantAfterSolve.store(1);
    if (board->m_usPliesLeft == 0) {
      Presentation().m_ucMainVariantAfterSolve.store(0);
      if (Presentation().m_ucVariant.load() == 2) Presentation().m_ucVariant.store(1);
      RefreshControls();
      InvalidateMainWindow(true);
      return;
    }
    InvalidateMainWindow(true);
  }
  if (IsCurrentProblemBusy()) {
    ShowMessageBox(g_MainWindow,
                   T("Szukanie rozwiązania bieżącego problemu jest w toku",
                     "Search for solution of the current problem is pending", "Пошук розв'язку поточної задачі триває"),
                   CaptionInformation(), MB_ICONINFORMATION);
    return;
  }
  // Leaving setup mode can be refused, which ends the start. Afterwards the shown board is read
  // again, because the tests below compare it with the problem's start board.
  if (!IsNotInSetupMode() && board == problem->m_pStartBoard) {
    if (!LeaveSetupModeToSolve()) return;
    board = g_ShownBoard;
  }
  // Tested before the board is compared, so a move task starts from whichever position is shown.
  if (problem->m_nType == PROBLEM_MOVE_TASK) {
    StartMoveTask(problem);
    return;
  }
  if (board == problem->m_pStartBoard) {
    // The search knows direct mates only: a selfmate searched as one would
    // report the keys of another stipulation as its solution.
    if (problem->m_nType != PROBLEM_DIRECT_MATE) {
      ShowMessageBox(g_MainWindow, "Only mate problems (type=1) supported currently.", CaptionInformation(),
                     MB_ICONINFORMATION);
      return;
    }
    StartProblemSolve(problem, allSolutions);
    return;
  }
  // A later position without plies left has nothing to analyse. Below, the position analysis gets
  // allSolutions as it is, while the defence analysis gets it negated: true arrives there as
  // false.
  if (board->m_usPliesLeft == 0) return;
  // A later position: White's continuation, or Black's defence.
  if (board->IsWhiteToMove())
    StartPositionAnalysis(problem, board, allSolutions);
  else
    StartDefenceAnalysis(problem, board, !allSolutions);
}

// Ends the play first and the search second, so that a result reported during the wait finds the
// main-variant play already off.
void StopSolving() {
  // Remembered here because the state is cleared below, while the closing report still depends on
  // it.
  const bool play = Presentation().m_ucMainVariantAfterSolve.load() != 0;
  if (play || Presentation().m_ucVariant.load() != 0) {
    Presentation().m_ucMainVariantAfterSolve.store(0);
    if (Presentation().m_ucVariant.load() != 0) {
      // The stop flag ends the variant play. Its state goes to 1 rather than 0, which also takes a
      // paused play out of its pause.
      Presentation().m_bStop.store(1);
      Presentation().m_ucVariant.store(1);
    }
    // ReportMainVariantPlayStopped appends whatever status text it finds, so emptying it here
    // leaves only what is said after the stop.
    SetStatusText("");
    RefreshControls();
    InvalidateMainWindow(true);
  }
  TChessProblem* problem = CurrentProblemOrNull();
  if (problem == nullptr) return;
  // After the wait the code goes by this id alone and no longer touches the problem pointer.
  const std::int32_t id = problem->m_nId;
  if (!IsProblemBusy(id, true)) {
    Presentation().m_ucMainVariantAfterSolve.store(0);
    if (play) ReportMainVariantPlayStopped();
    return;
  }
  SetProblemPausedIndicator(id, false);
  CancelSearch(problem);
  InvalidateMainWindow(true);
  // The thread hands its result to this thread when it ends.
  {
    // The inner block ends the stop wait as soon as the thread is gone. Unless another stop wait
    // is open, the boxes held back meanwhile appear at that point, before the busy mark is
    // cleared.
    const TStopWait stopWait;
    WaitWhileServingEvents([id] { return !IsSolveRunning(id); });
  }
  SetProblemBusy(false, id);
  // Cleared a second time, because events served during the wait can have changed it.
  Presentation().m_ucMainVariantAfterSolve.store(0);
  if (BusyState().m_StoppingProblems.Contains(id))
    SetStatusText(T("Zatrzymywanie...", "Stop pending...", "Зупинка..."));
  if (play) ReportMainVariantPlayStopped();
  InvalidateMainWindow(true);
}

// A running main-variant play is paused together with the search under it. A variant play only
// changes its own state and leaves the engine alone.
void PauseSolving(bool oneThread) {
  if (Presentation().m_ucMainVariantAfterSolve.load() == 1) {
    Presentation().m_ucMainVariantAfterSolve.store(2);
    RefreshControls();
    // Pausing the play concerns the whole search, so a wish for one thread is dropped.
    oneThread = false;
  } else if (Presentation().m_ucVariant.load() == 1) {
    Presentation().m_ucVariant.store(2);
    RefreshControls();
    return;
  }
  if (!IsCurrentProblemBusy()) return;
  TChessProblem* problem = CurrentProblemOrNull();
  // Must be read before SetState: afterwards it would describe this new pause, and the clock would
  // not be stopped.
  const bool allPaused = IsWholeSolvePaused(problem);
  // A stop already set is never turned into a pause.
  if (!problem->SetState(TSolveState::Pause, TARGET_ALL_THREADS)) return;
  const std::int32_t followed = ProgressPanel().m_nFollowedThread.load();
  const std::int32_t followedSlot = ProgressPanel().m_nFollowedThreadSlot.load();
  // A pause of one thread needs both followed values to differ from -1; otherwise the call counts
  // as a pause of the whole solve. Only that kind stops the clock and sets the indicator, and not
  // again if everything was paused already.
  if (oneThread && followed != -1 && followedSlot != -1) {
    problem->SetState(TSolveState::Pause, followedSlot);
  } else if (!allPaused) {
    SetProblemClock(problem->m_nId, false);
    SolvingState().m_bClockRunning.store(0);
    SetProblemPausedIndicator(problem->m_nId, true);
  }
  InvalidateMainWindow(true);
  RefreshControls();
}

void ResumeSolving() {
  if (Presentation().m_ucMainVariantAfterSolve.load() == 2) {
    // The main-variant play goes on from the position reached.
    Presentation().m_ucMainVariantAfterSolve.store(1);
    // With no search under way and plies left, the play needs a new search. The state is already 1
    // here, so StartSolving does not take its own branch for a paused play.
    if (g_ShownBoard != nullptr && g_ShownBoard->m_usPliesLeft != 0 && !IsCurrentProblemBusy()) {
      InvalidateMainWindow(true);
      StartSolving(false, 0);
      return;
    }
    // No board or no plies left, and no search running: the play is over. If a search is running,
    // the state stays 1 and the code below releases it.
    if (!IsCurrentProblemBusy()) Presentation().m_ucMainVariantAfterSolve.store(0);
  }
  // Any active variant play takes the command for itself, and a paused search stays paused.
  if (Presentation().m_ucVariant.load() != 0) {
    if (Presentation().m_ucVariant.load() == 2) Presentation().m_ucVariant.store(1);
    RefreshControls();
    InvalidateMainWindow(true);
    return;
  }
  if (!IsCurrentProblemBusy()) return;
  TChessProblem* problem = CurrentProblemOrNull();
  // A pending request of the user (state 2) stays; a stop is never undone.
  if (problem->State() == TSolveState::Pause) problem->SetState(TSolveState::Run, TARGET_ALL_THREADS);
  // The clock and the indicator follow the window's own pause: a request
  // served meanwhile may have let the engine run on already.
  if (IsProblemPausedIndicator(problem->m_nId)) {
    SetProblemClock(problem->m_nId, true);
    SolvingState().m_bClockRunning.store(1);
    SetProblemPausedIndicator(problem->m_nId, false);
  }
  InvalidateMainWindow(true);
  RefreshControls();
}

// Passes a request to the running search. A count of 1 or more is posted with an empty move: 3
// goes out as 3. A lower count, such as 0 or -1, opens the move dialog and is posted as 0 with the
// entered move.
void RequestMoveChange(std::uint16_t moveNumber, std::int16_t slot, std::uint8_t mode, std::int8_t count) {
  TChessProblem* problem = CurrentProblemOrNull();
  if (problem == nullptr || !IsProblemBusy(problem->m_nId, false)) return;
  TMove entered{};
  if (count < 1) {
    if (ShowEnterMoveDialog() != QDialog::Accepted) return;
    entered = DialogInputs().m_EnteredMove;
    // Equal squares mean no move, so nothing is posted even though the dialog was accepted.
    if (entered.m_ucFrom == entered.m_ucTo) return;
  }
  // Step 3: an all-solutions solve whose course the user changed proves
  // what it proves in another order; its store no longer touches the files.
  if ((problem->m_nModeBits & MODE_ALL_SOLUTIONS) != 0) KeepStoreInMemory(SolvedPositionsOf(problem));
  problem->PostRequest(slot, moveNumber, mode, static_cast<std::uint8_t>(count < 1 ? 0 : count), entered);
  SetStatusText("");
  InvalidateMainWindow(true);
}

// Returns once no thread of the problem runs; a null or idle problem returns at once. Unlike
// StopSolving, it does not itself change the play states, the status text or the busy mark.
void StopSolvingAndWait(TChessProblem* problem) {
  if (problem == nullptr) return;
  const std::int32_t id = problem->m_nId;
  if (!IsSolveRunning(id)) return;
  IsProblemBusy(id, true);
  CancelSearch(problem);
  const TStopWait stopWait;
  WaitWhileServingEvents([id] { return !IsSolveRunning(id); });
}

// Cancels all busy problems before waiting once for them together, so the searches wind down side
// by side. Their results are still reported.
void StopAllSolving() {
  for (auto& entry : g_ProblemFile.m_mapProblems)
    if (entry.second && IsProblemBusy(entry.second->m_nId, true)) CancelSearch(entry.second);
  // Nothing of a problem may go while a thread still solves it.
  WaitForSolvingThreads(true);
  // The state's lock is taken before the lock of the set. Code that needs both must keep this
  // order, or two threads could block each other.
  std::lock_guard<TCriticalSection> guard(BusyState().m_Lock);
  TExclusiveLockGuard exclusive(BusyState().m_BusyProblems.m_Lock);
  BusyState().m_BusyProblems.m_setIds.clear();
}

// For closing the window: it asks for running threads rather than busy marks, and waits with
// false, so ending runs are joined but show no box and play no key.
void ShutDownSolving() {
  for (auto& entry : g_ProblemFile.m_mapProblems)
    if (entry.second && IsSolveRunning(entry.second->m_nId)) CancelSearch(entry.second);
  WaitForSolvingThreads(false);
  Presentation().m_bAnimationRunning.store(0);
  StopProgressRepaintTimer();
  ResetAllProblemClocks();
}

// True lets the program quit: either nothing runs, or the user said yes. A running regression test
// is enough to ask, even with no busy problem.
bool ConfirmQuitWhileSolving() {
  const std::size_t busy = CountBusyProblems();
  if (busy == 0 && !WatchedThreads().m_bRegressionRunning.load() && !WatchedThreads().m_bRegressionThreadBusy.load())
    return true;
  const std::string text =
      T("Szukanie rozwiązania trwa dla ", "Search for solution is pending for ", "Пошук розв'язку триває для ") +
      std::to_string(busy) +
      T(" problemu(ów).\nCzy na pewno chcesz zakończyć?", " problem(s).\nAre you sure you want to quit?",
        " задач(і).\nВи впевнені, що хочете вийти?");
  return ShowMessageBox(g_MainWindow, text, CaptionQuestion(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Describes the running analysis from the problem's fields and the current settings. For the first
// line the order of tests matters: hybrid, then single solution, then the stop options, and all
// solutions when none applies.
std::string AnalysisSettingsText(const TChessProblem* problem) {
  std::string text;
  const bool hybrid = SolvingState().m_ucBruteForceMode == HYBRID_BRUTE_FORCE_RUN ||
                      (problem->m_nRunOptions & RO_HYBRIDBRUTEFORCE) != 0;
  // Hybrid is reported only once a pass mode is set; 1 is the heuristic phase, any other nonzero
  // value the brute-force phase.
  if (hybrid && problem->m_nPassMode != 0) {
    text +=
        "* Hybrid brute force - first heuristical search for single solution, then brute force search for "
        "dual(s)\n";
    text += problem->m_nPassMode == 1
                ? "  - now running the first (heuristical) phase of hybrid brute force (no solution found yet)\n"
                : "  - now running the second (brute force) phase of hybrid brute force (at least one solution "
                  "already found)\n";
  } else if (problem->m_nModeBits & MODE_KEY_MOVE) {
    text += "* Search for single solution\n";
  } else if (problem->m_nRunOptions & RO_STOPONDUAL) {
    text += "* Search for no more than 2 solutions\n";
  } else if (problem->m_nRunOptions & RO_STOPON3SOL) {
    text += "* Search for no more than 3 solutions\n";
  } else if (problem->m_nRunOptions & RO_STOPON4SOL) {
    text += "* Search for no more than 4 solutions\n";
  } else {
    text += "* Search for all solutions\n";
  }
  text += problem->m_bSafeMode ? "* Safe mode is on (implicit quick mode heuristics is off)\n"
                               : "* Quick mode implicit heuristics is on, but it does not affect second pass (without "
                                 "heuristics), which is/will be run is safe mode\n";
  const int depth = problem->m_shQuickerMateDepth;
  // The depth is in plies and shown in moves: 13 gives 13 / 2 + 1 = #7. Zero or less means the
  // default.
  text += depth > 0 ? "* Custom depth of search for short mate: #" + std::to_string(depth / 2 + 1) + "\n"
                    : std::string("* Default depth of search for short mate (typically #7, sometimes #6 or #8)\n");
  const std::uint64_t requested = ProcessInfo().m_ullThreadsPerLevel;
  const std::uint64_t used = problem->m_nThreads;
  text += "* Threads = " + std::to_string(requested);
  if (used > requested) text += " (but forced by engine to " + std::to_string(used) + ")";
  text += "\n";
  const int levels = problem->m_nMultithreadingLevels;
  text += "* Multithreading levels = " + std::to_string(levels) + "\n";
  if (levels > 1) {
    // Each level after the first multiplies the count by the requested threads, or by 2 in the
    // second pass. With 4 requested, 4 used and 3 levels, that is 4 x 4 x 4 = 64, or 4 x 2 x 2 =
    // 16 in the second pass.
    std::uint64_t effective = used;
    for (int i = 1; i < levels; ++i) effective *= problem->m_bSecondPass ? 2 : requested;
    text += "* Effective number of main threads = " + std::to_string(effective) + "\n";
  }
  const int scheduler = problem->m_nSchedulerLevels;
  if (scheduler > 0) {
    // The scheduler's moves follow the multithreaded ones: 2 levels and 3 scheduler levels give
    // moves 3 to 5.
    text += "* Scheduler is on: moves from " + std::to_string(levels + 1) + " to " +
            std::to_string(levels + scheduler) + " are 'juggled' by scheduler\n";
    text += problem->m_bCustomScheduler ? "* Custom scheduler is on\n" : "* Custom scheduler is off\n";
  } else {
    text += "* Scheduler is off\n";
  }
  const std::string heuristics = problem->HeuristicsText();
  text += "* Initial set of heuristics: " + (heuristics.empty() ? std::string("none") : heuristics);
  return text;
}

void ShowAnalysisSettings() {
  if (!IsCurrentProblemBusy()) return;
  ShowMessageBox(g_MainWindow, AnalysisSettingsText(CurrentProblemOrNull()), "Main settings of current analysis",
                 MB_ICONINFORMATION);
}

// The board must not be null. Without a search context the position is not surveyed and the answer
// is "No".
std::string DoubtfulnessCheckText(TChessboard* board) {
  const std::string text = SpecialHeuristicsText(board, true);
  const bool doubtful = board->m_pSearchContext != nullptr && IsShownPositionDoubtful(board);
  return text + " " + (doubtful ? "Doubtful" : "No");
}

void ShowDoubtfulnessCheck() {
  TChessboard* board = g_ShownBoard;
  if (board == nullptr) return;
  ShowMessageBox(g_MainWindow, DoubtfulnessCheckText(board), "IsMateDoubtful", MB_ICONINFORMATION);
}
