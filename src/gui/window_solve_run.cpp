#include "gui/window_solve_run.h"

#include <QMetaObject>
#include <atomic>
#include <exception>
#include <memory>

#include "gui/gui_state.h"
#include "gui/heuristics_prompt.h"
#include "gui/main_window.h"
#include "gui/problem_clock.h"
#include "gui/progress_report.h"
#include "gui/result_texts.h"
#include "gui/shown_board.h"
#include "gui/solve_thread.h"
#include "gui/startup_thread.h"
#include "gui/tablebase_lookup.h"
#include "gui/window_engine_host.h"
#include "gui/window_state.h"
#include "problem/chess_problem.h"
#include "problem/run_options.h"
#include "session/brute_force_runs.h"
#include "session/solve_session.h"
#include "session/solve_start.h"

namespace {

// Between the two phases of a brute-force run: the pass is prepared again
// for the second phase's thread settings and the window shows its start
// board and an empty progress panel. Done on the GUI thread, which serves
// its events while it waits for a solve; the solving thread waits for it.
void ResetSolveDisplay(TChessProblem* problem) {
  if (g_MainWindow == nullptr) return;
  std::exception_ptr failure;
  QMetaObject::invokeMethod(
      g_MainWindow,
      [problem, &failure] {
        try {
          TChessboard* start = StartSolvePass(problem, 0);
          ShowBoard(start, true, true);
          ResetProgressForNewSolve();
        } catch (...) {
          failure = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (failure) std::rethrow_exception(failure);
}

// The regression test is still on when the solve ends: only then is its
// line written.
bool RegressionStillOn(std::int32_t) { return WatchedThreads().m_bRegressionRunning.load() != 0; }

}  // namespace

void RunWindowSolve(TChessProblem* problem, std::uint8_t bruteForceMode, bool storedResultMode,
                    std::vector<TMove>& keys, std::uint64_t& elapsedMs, bool& cut) {
  keys.clear();
  elapsedMs = 0;
  cut = false;
  // The problem's clock is the solve's one time: what it shows is what the
  // result reports. A problem without a clock gets one of its own.
  std::shared_ptr<TSolveStopwatch> watch = ProblemStopwatch(problem->m_nId);
  if (watch == nullptr) {
    watch = std::make_shared<TSolveStopwatch>();
    watch->Release();
  }
  // The time ends with the solve, also when it throws.
  struct TTimeEnd {
    TSolveStopwatch& watch;
    std::uint64_t& elapsedMs;
    ~TTimeEnd() { elapsedMs = watch.Stop(); }
  } timeEnd{*watch, elapsedMs};
  std::atomic<std::uint8_t> runCut{0};
  TSolveSessionArgs args;
  args.m_pWindow = WindowEngineHost();
  args.m_bStoredResultMode = storedResultMode;
  args.m_pStopwatch = watch.get();
  args.m_pCut = &runCut;
  args.m_bAcceptThreadProposal = SolvingState().m_bSkipThreadProposalOnce.exchange(0) != 0;
  // A solve of the regression test writes its line to the test's log.
  std::atomic<std::uint8_t> timeLimitHit{0};
  const std::int64_t limit = SolvingState().m_llSolveTimeLimit.load();
  args.m_bRegression = WatchedThreads().m_bRegressionRunning.load() != 0;
  args.m_pfnRegressionCheck = &RegressionStillOn;
  args.m_pTimeLimitHit = &timeLimitHit;
  args.m_llTimeLimitSeconds = limit;
  args.m_Tablebase.m_pService = WindowTablebase();
  args.m_Tablebase.m_Settings = WindowTablebaseSettings();
  // The heuristics dialog's time does not count against the time limit.
  ForgetRememberedHeuristics();
  args.m_pCreditedMs = &HeuristicsDialogTotalMs();
  // A later run of the problem (a survey, another solve) asks only when its
  // own start asks.
  struct TPromptEnd {
    TChessProblem* problem;
    ~TPromptEnd() { DetachHeuristicsPrompt(problem); }
  } promptEnd{problem};
  problem->m_pfnFoundText = &FoundSoFarCallback;
  FoundSoFarCallback(problem, TMove{}, nullptr);
  TMoveList result;
  if (bruteForceMode != 0 || (problem->m_nRunOptions & (RO_BRUTEFORCE | RO_HYBRIDBRUTEFORCE)) != 0)
    HybridBruteForceSolve(problem, bruteForceMode, result, args, &ResetSolveDisplay);
  else
    SolveSession(problem, result, args);
  keys = result.m_vMoves;
  cut = runCut.load() != 0;
  if (timeLimitHit.load() != 0 && limit != -1 && RegressionStillOn(problem->m_nId))
    WriteRegressionLogLine(problem, "Solving time limit hit: " + std::to_string(limit) + " seconds\n");
}
