/*
 * Runs analyses on threads of their own and brings their results back to the GUI thread. A run is
 * created, registered under a serial, counted and started; its thread waits for the single search
 * slot, does the work and posts its end, after which FinishAnalysisRun takes it from the registry
 * and lets it report. The registry belongs to the GUI thread alone, while the slot keeps two
 * analyses from searching at once. BeginWindowAnalysis and EndWindowAnalysis switch the window's
 * clock, busy marks and prompt on and off around an analysis.
 */
#include "gui/analysis_thread_runs.h"

#include <QMetaObject>
#include <chrono>
#include <map>
#include <mutex>

#include "board/chess_exception.h"
#include "gui/busy_indicator.h"
#include "gui/busy_state.h"
#include "gui/control_refresh.h"
#include "gui/ended_thread_runs.h"
#include "gui/gui_state.h"
#include "gui/heuristics_prompt.h"
#include "gui/main_window.h"
#include "gui/problem_clock.h"
#include "gui/program_log.h"
#include "gui/progress_report.h"
#include "gui/result_texts.h"
#include "gui/settings_file.h"
#include "gui/solve_thread.h"
#include "gui/status_text.h"
#include "platform/language.h"
#include "platform/thread_priority.h"

namespace {

// Bounds how long a waiting analysis takes to notice a stop, since the stop flags are read between
// two tries for the slot.
constexpr auto kSlotPoll = std::chrono::milliseconds(20);

// GUI thread only.
TThreadRuns<TAnalysisThreadRun>& Runs() {
  static TThreadRuns<TAnalysisThreadRun> runs;
  return runs;
}
// Serials are not reused, so a late end notice cannot hit a newer run.
std::uint64_t g_ullNextSerial = 1;

// Held by the analysis that searches; the others wait for it.
std::timed_mutex& SearchSlot() {
  static std::timed_mutex slot;
  return slot;
}

// Move tasks have no counter and give null, which callers must test; the flag m_bMoveTaskRunning
// stands for them instead.
std::atomic<std::int32_t>* CounterOf(TAnalysisThreadKind kind) {
  switch (kind) {
    case TAnalysisThreadKind::Defence:
      return &WatchedThreads().m_nDefenceAnalysis;
    case TAnalysisThreadKind::Position:
      return &WatchedThreads().m_nPositionAnalysis;
    case TAnalysisThreadKind::MoveTask:
      break;
  }
  return nullptr;
}

void FinishAnalysisRun(std::uint64_t serial);

// Waits for the search slot; false when the analysis was stopped meanwhile.
bool TakeSearchSlot(const TChessProblem* problem, std::unique_lock<std::timed_mutex>& slot) {
  while (!slot.try_lock_for(kSlotPoll))
    if (problem->m_bCancelled != 0 || problem->IsStoppedForAll()) return false;
  return true;
}

void AnalysisThread(void* argument) {
  auto* run = static_cast<TAnalysisThreadRun*>(argument);
  SetCurrentThreadPriority(run->m_pProblem->m_nThreadPriority);
  // Taken before the wait for the slot, so the elapsed time includes time spent queued behind
  // another analysis.
  const auto started = std::chrono::steady_clock::now();
  const std::uint64_t dialogAtStart = HeuristicsDialogTotalMs().load();
  RunCatchingFailure(*run, [run] {
    try {
      std::unique_lock<std::timed_mutex> slot(SearchSlot(), std::defer_lock);
      // A stop while waiting leaves the work undone: its report says so.
      if (TakeSearchSlot(run->m_pProblem, slot)) run->m_fnWork(*run);
    } catch (const ChessException&) {
      // Marks the refusal for the report, then passes the exception on so that RunCatchingFailure
      // still handles it like other failures.
      run->m_bPositionRefused = true;
      throw;
    }
  });
  const auto ms = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
  const std::uint64_t dialog = HeuristicsDialogTotalMs().load() - dialogAtStart;
  // Time spent in the heuristics dialog is not counted: 5000 ms with 1200 ms of dialog gives 3800.
  // The test keeps the unsigned subtraction from wrapping when the dialog total grew by more than
  // this run lasted.
  run->m_ullElapsedMs = ms > dialog ? ms - dialog : 0;
  // Must stay the last step: once the end is posted, the GUI thread may take the run and destroy
  // it.
  PostThreadRunEnded(run->m_bEnded, run->m_ullSerial, &FinishAnalysisRun);
}

void FinishAnalysisRun(std::uint64_t serial) {
  const std::unique_ptr<TAnalysisThreadRun> run = TakeEndedRun(Runs(), serial);
  // Nothing is left to do when FinishEndedAnalysisRuns has already taken this run before its
  // posted notice arrives.
  if (run == nullptr) return;
  WakeSolveWaiters();
  // The counter goes down only once the report has run: whatever it starts
  // (the move played, the next analysis) is counted before.
  std::atomic<std::int32_t>* counter = CounterOf(run->m_Kind);
  const auto problem = g_ProblemFile.m_mapProblems.find(run->m_nProblemId);
  // The id alone could by now belong to another problem, so the pointer is compared too; it is not
  // dereferenced here, as the problem may be gone.
  const bool exists = problem != g_ProblemFile.m_mapProblems.end() && problem->second == run->m_pProblem;
  // A move task whose report is dropped must still free the one move-task
  // place, or every later Start of a move task does nothing.
  if (run->m_Kind == TAnalysisThreadKind::MoveTask) SolvingState().m_bMoveTaskRunning.store(0);
  // A dropped result skips the report, so the busy mark that the report would otherwise deal with
  // is cleared here.
  if (!exists || SolveResultsDropped())
    SetProblemBusy(false, run->m_nProblemId);
  else if (run->m_fnReport)
    run->m_fnReport(*run);
  if (counter != nullptr) --*counter;
}

}  // namespace

std::unique_ptr<TAnalysisThreadRun> NewAnalysisThreadRun(TAnalysisThreadKind kind, TChessProblem* problem,
                                                         TChessboard* board) {
  auto run = std::make_unique<TAnalysisThreadRun>();
  run->m_Kind = kind;
  run->m_nProblemId = problem->m_nId;
  run->m_pProblem = problem;
  run->m_pBoard = board;
  return run;
}

bool StartAnalysisThreadRun(std::unique_ptr<TAnalysisThreadRun> run, int plies) {
  run->m_ullSerial = g_ullNextSerial++;
  TAnalysisThreadRun* raw = run.get();
  // Registered and counted before the thread starts, because a short analysis may end at once and
  // its finish looks the run up by serial. A failed start takes both steps back.
  Runs()[raw->m_ullSerial] = std::move(run);
  std::atomic<std::int32_t>* counter = CounterOf(raw->m_Kind);
  if (counter != nullptr) ++*counter;
  if (raw->m_Thread.Start(&AnalysisThread, raw, SolverStackBytes(plies))) return true;
  if (counter != nullptr) --*counter;
  // Destroys the run, so raw is invalid from here on.
  Runs().erase(raw->m_ullSerial);
  const std::string text =
      PickLanguageText("Nie można uruchomić wątku analizy.", "The analysis thread could not be started.",
                       "Неможливо запустити потік аналізу.");
  SetStatusText(text);
  WriteGuiLog("Engine has not started: %s", text);
  return false;
}

void BeginWindowAnalysis(TChessProblem* problem) {
  const std::int32_t id = problem->m_nId;
  SetCurrentProblemBusy(true);
  InvalidateMainWindow(true);
  problem->StartRun();
  FoundSoFarCallback(problem, TMove{}, nullptr);
  ForgetRememberedHeuristics();
  AttachHeuristicsPrompt(problem, g_Settings.PromptHeuristics != 0, Presentation().m_bAskHeuristicsOnce != 0);
  // The request to ask holds for one analysis: it is cleared once the prompt has been attached
  // with it.
  Presentation().m_bAskHeuristicsOnce = 0;
  SolvingState().m_bShownProblemSolving.store(1);
  SolvingState().m_bAnalysisThreadRunning.store(1);
  ResetProgressForNewSolve();
  ResetProblemClock(id);
  SetProblemClock(id, true);
  SolvingState().m_bClockRunning.store(1);
  SetBusyIndicator(1);
  StartProgressRepaintTimer();
}

void EndWindowAnalysis(TChessProblem* problem) {
  const std::int32_t id = problem->m_nId;
  SetProblemClock(id, false);
  SetProblemPausedIndicator(id, false);
  SetBusyIndicator(0);
  // The clock flag describes the problem on display, so ending an analysis of another one leaves
  // it alone.
  if (CurrentProblemOrNull() == problem) SolvingState().m_bClockRunning.store(0);
  DetachHeuristicsPrompt(problem);
  problem->m_pfnDroppedReply = nullptr;
  problem->m_pfnFoundText = nullptr;
  // Worked out anew instead of cleared, since other analyses may still be registered.
  SolvingState().m_bAnalysisThreadRunning.store(AnyAnalysisRunning() ? 1 : 0);
  if (!AnySolveRunning()) StopProgressRepaintTimer();
  SetProblemBusy(false, id);
  RefreshControls();
}

// Also clears the shown-problem flag set by BeginWindowAnalysis, which EndWindowAnalysis leaves
// standing.
void AbandonWindowAnalysis(TChessProblem* problem) {
  EndWindowAnalysis(problem);
  SolvingState().m_bShownProblemSolving.store(0);
  InvalidateMainWindow(true);
}

bool IsAnalysisRunning(std::int32_t problemId) {
  for (const auto& entry : Runs())
    if (entry.second->m_nProblemId == problemId) return true;
  return false;
}

bool AnyAnalysisRunning() { return !Runs().empty(); }

void FinishEndedAnalysisRuns() {
  // The serials are gathered first because finishing removes entries from the registry and a
  // report may start new runs.
  for (const std::uint64_t serial : EndedRunSerials(Runs())) FinishAnalysisRun(serial);
}

bool IsStillShown(const TAnalysisThreadRun& run) { return CurrentProblemOrNull() == run.m_pProblem; }
