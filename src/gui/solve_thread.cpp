#include "gui/solve_thread.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "gui/analysis_thread_runs.h"
#include "gui/board_moves.h"
#include "gui/busy_state.h"
#include "gui/control_refresh.h"
#include "gui/edit_history.h"
#include "gui/ended_thread_runs.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/move_animation.h"
#include "gui/problem_clock.h"
#include "gui/program_log.h"
#include "gui/progress_report.h"
#include "gui/result_texts.h"
#include "gui/shown_board.h"
#include "gui/status_text.h"
#include "gui/window_solve_run.h"
#include "gui/window_state.h"
#include "platform/language.h"
#include "platform/thread_priority.h"
#include "platform/worker_thread.h"
#include "problem/chess_problem.h"
#include "problem/run_options.h"
#include "problem/shown_board_moves.h"
#include "search/progress_snapshot.h"

TSolvingState& SolvingState() {
  static TSolvingState state;
  return state;
}

namespace {

// One solve of the window. The solving thread writes the result fields and
// then m_bEnded; the GUI thread reads them only after m_bEnded.
struct TSolveRun {
  std::uint64_t m_ullSerial = 0;
  std::int32_t m_nProblemId = 0;
  TChessProblem* m_pProblem = nullptr;
  bool m_bAllSolutions = false;
  std::uint8_t m_ucBruteForceMode = 0;
  bool m_bStoredResultMode = false;
  std::vector<TMove> m_vKeys;
  std::uint64_t m_ullElapsedMs = 0;
  bool m_bCut = false;  // a stop left something asked unproven
  bool m_bFailed = false;
  std::string m_sError;
  std::atomic<bool> m_bEnded{false};
  TWorkerThread m_Thread;
};

// GUI thread only.
TThreadRuns<TSolveRun>& Runs() {
  static TThreadRuns<TSolveRun> runs;
  return runs;
}
std::vector<QEventLoop*>& WaitLoops() {
  static std::vector<QEventLoop*> loops;
  return loops;
}
std::uint64_t g_ullNextSerial = 1;
bool g_bDroppingResults = false;
// GUI thread only: the stop waits under way, and the boxes of the engine
// held back meanwhile.
int g_nStopWaits = 0;
std::vector<std::function<void()>>& HeldBoxes() {
  static std::vector<std::function<void()>> boxes;
  return boxes;
}

std::string T(const char* polish, const char* english, const char* ukrainian) {
  return PickLanguageText(polish, english, ukrainian);
}

void FinishSolveRun(std::uint64_t serial);

void SolveProblemThread(void* argument) {
  auto* run = static_cast<TSolveRun*>(argument);
  SetCurrentThreadPriority(run->m_pProblem->m_nThreadPriority);
  RunCatchingFailure(*run, [run] {
    RunWindowSolve(run->m_pProblem, run->m_ucBruteForceMode, run->m_bStoredResultMode, run->m_vKeys,
                   run->m_ullElapsedMs, run->m_bCut);
  });
  // The GUI thread reports; it joins this thread when it does.
  PostThreadRunEnded(run->m_bEnded, run->m_ullSerial, &FinishSolveRun);
}

void WakeWaitLoops() {
  for (QEventLoop* loop : WaitLoops()) loop->quit();
}

TChessProblem* ProblemById(std::int32_t id, const TChessProblem* expected) {
  const auto it = g_ProblemFile.m_mapProblems.find(id);
  return it != g_ProblemFile.m_mapProblems.end() && it->second == expected ? it->second : nullptr;
}

// The solve of a problem no longer shown found its key: the problem shows
// the position after it when the user comes back.
void PlayKeyOnProblemNotShown(TChessProblem* problem, TMove key) {
  TChessboard* start = problem->m_pStartBoard;
  if (start == nullptr || !TryMakeMoveOnBoard(start, key)) return;
  TChessboard* next = ChildSlotForWindow(start);
  PopRedoMove(next->m_LastMove, problem->m_nId);
  problem->m_pCurrentBoard = next;
}

void ReportFailure(TChessProblem* problem, const TSolveRun& run, bool shown) {
  const std::string text = run.m_sError.empty() ? std::string("Unknown error") : run.m_sError;
  SetStatusText(T("Wystąpił błąd: ", "An error occurred: ", "Сталася помилка: ") + text);
  if (problem->m_pStartBoard != nullptr)
    WriteSolveLogLine(problem->m_pStartBoard, "Engine stopped with error: %s", text, run.m_bAllSolutions);
  else
    WriteGuiLog("Engine stopped with error: %s", text);
  if (shown) {
    Presentation().m_ucMainVariantAfterSolve.store(0);
    SolvingState().m_FoundKeyMoves.clear();
    SetCurrentProblemBusy(false);
    SolvingState().m_bShownProblemSolving.store(0);
    InvalidateMainWindow(true);
    ShowMessageBox(g_MainWindow, text, "An error occurred", MB_ICONWARNING);
  } else {
    SetProblemBusy(false, run.m_nProblemId);
    ReportThreadError(problem, text);
  }
}

std::string SeveralSolutionsText(const TChessProblem* problem, std::size_t count) {
  const std::uint32_t options = problem->m_nRunOptions;
  if (options & RO_STOPONDUAL)
    return T("Szukanie rozwiązań zostało zatrzymane po wykryciu dualu.",
             "Search for solutions has been stopped after detection of dual.",
             "Пошук розв'язків зупинено після виявлення дуалю.");
  if (options & RO_STOPON3SOL)
    return T("Szukanie rozwiązań zostało zatrzymane po znalezieniu 3 rozwiązań",
             "Search for solutions has been stopped after finding 3 solutions",
             "Пошук розв'язків зупинено після знаходження 3 розв'язків");
  if (options & RO_STOPON4SOL)
    return T("Szukanie rozwiązań zostało zatrzymane po znalezieniu 4 rozwiązań",
             "Search for solutions has been stopped after finding 4 solutions",
             "Пошук розв'язків зупинено після знаходження 4 розв'язків");
  return T("Znaleziono więcej niż jedno rozwiązanie: ", "More than one solution found: ",
           "Знайдено більше одного розв'язку: ") +
         std::to_string(count);
}

int MovesOf(const TChessboard* start) { return start->m_usRootPlies / 2 + 1; }

std::string NoSolutionText(const TChessboard* start) {
  std::string text = NoSolutionHeading(MovesOf(start));
  if (start->m_pSearchContext == nullptr) return text;
  const TSolvePassesView passes = ReadSolvePasses(start);
  std::string notes;
  if (!passes.m_bLetRelaxHeuristics)
    notes +=
        "\t* there was only one pass with heuristcs (relaxation of heuristics was switched off by user's "
        "request)\n";
  if (!passes.m_bRunPass2) notes += "\t* pass without heuristics has been skipped (on user's request)\n";
  if (!notes.empty()) text += "\n\nNote:\n" + notes;
  return text;
}

void ReportResult(TChessProblem* problem, const TSolveRun& run) {
  // A cut run proves only its keys: no "no solution" for it. The engine's
  // own stop (a single solution found, a dual) leaves the state stopped
  // too, but that run asked no more than it proved.
  const bool stopped = run.m_bCut;
  // The main-variant play goes on only from a key that was played.
  if (stopped || run.m_vKeys.empty()) Presentation().m_ucMainVariantAfterSolve.store(0);
  TChessboard* start = problem->m_pStartBoard;
  const std::vector<TMove>& keys = run.m_vKeys;
  SolvingState().m_FoundKeyMoves = keys;
  std::vector<std::uint8_t> kinds;
  for (const TMove& key : keys) kinds.push_back(MoveMateKind(start, key));
  std::string keysText = FormatSolutionMoves(start, keys, &kinds);
  if (!keys.empty() && !run.m_bStoredResultMode && problem->m_nType == PROBLEM_DIRECT_MATE &&
      WatchedThreads().m_bRegressionRunning.load() == 0) {
    const std::string threat = ThreatTextAfterMove(start, keys.front());
    if (!threat.empty()) keysText += "; " + threat;
  }
  // A stop is told as a stop, with what it proved so far, in the status
  // line and the log alike.
  const std::string text = SolveOutcomeText(stopped, keysText, MovesOf(start), run.m_ullElapsedMs);
  WriteSolveLogLine(start, stopped ? "Engine stopped: %s" : "Engine has completed: %s", text, run.m_bAllSolutions);
  SetStatusText(text);
  SetProblemBusy(false, run.m_nProblemId);
  RefreshControls();
  InvalidateMainWindow(true);
  const bool regression = WatchedThreads().m_bRegressionRunning.load() != 0;
  if (!keys.empty()) {
    if (keys.size() >= 2 && !regression)
      ShowMessageBox(g_MainWindow, SeveralSolutionsText(problem, keys.size()),
                     T("Wynik szukania mata", "Mate search result", "Результат пошуку мату"), MB_ICONINFORMATION);
    // Played on the start board as the user would; the main-variant play
    // goes on from the position after it.
    AnimateMoveOnShownBoard(run.m_nProblemId, start, keys.front(), [](TChessboard*) { ContinueMainVariantPlay(); });
    return;
  }
  SolvingState().m_bShownProblemSolving.store(0);
  if (!stopped && !regression)
    ShowMessageBox(g_MainWindow, NoSolutionText(start),
                   T("Wynik szukania mata", "Mate search result", "Результат пошуку мату"), MB_ICONINFORMATION);
}

void FinishSolveRun(std::uint64_t serial) {
  const std::unique_ptr<TSolveRun> run = TakeEndedRun(Runs(), serial);
  if (run == nullptr) return;
  WakeWaitLoops();
  const std::int32_t id = run->m_nProblemId;
  SetProblemClock(id, false);
  // A solve that ends while the window counts it paused was let go by a
  // request the engine served: the indicator counts it running first.
  SetProblemPausedIndicator(id, false);
  SetBusyIndicator(0);
  if (Runs().empty()) {
    StopProgressRepaintTimer();
    WatchedThreads().m_bSolveThreadActive.store(0);
  }
  TChessProblem* problem = ProblemById(id, run->m_pProblem);
  if (CurrentProblemOrNull() == problem) SolvingState().m_bClockRunning.store(0);
  if (g_bDroppingResults || problem == nullptr) {
    SetProblemBusy(false, id);
    return;
  }
  const bool shown = CurrentProblemOrNull() == problem;
  if (run->m_bFailed) {
    ReportFailure(problem, *run, shown);
    return;
  }
  if (!shown) {
    SetProblemBusy(false, id);
    RefreshControls();
    if (!run->m_vKeys.empty()) PlayKeyOnProblemNotShown(problem, run->m_vKeys.front());
    ReportThreadCompleted(problem, run->m_vKeys, run->m_bCut);
    return;
  }
  ReportResult(problem, *run);
}

void FinishEndedRuns() {
  for (const std::uint64_t serial : EndedRunSerials(Runs())) FinishSolveRun(serial);
}

}  // namespace

std::size_t SolverStackBytes(int plies) {
  constexpr std::size_t kMinimum = std::size_t{1} << 20;
  return std::max(static_cast<std::size_t>(std::max(plies, 0)) * 2048, kMinimum);
}

bool StartSolveProblemThread(TChessProblem* problem, bool allSolutions, std::uint8_t bruteForceMode,
                             bool storedResultMode) {
  auto run = std::make_unique<TSolveRun>();
  run->m_ucBruteForceMode = bruteForceMode;
  run->m_bStoredResultMode = storedResultMode;
  run->m_ullSerial = g_ullNextSerial++;
  run->m_nProblemId = problem->m_nId;
  run->m_pProblem = problem;
  run->m_bAllSolutions = allSolutions;
  TSolveRun* raw = run.get();
  Runs()[raw->m_ullSerial] = std::move(run);
  WatchedThreads().m_bSolveThreadActive.store(1);
  // The clock runs from the thread's start: a solve quicker than the
  // window's next event still reports the time it took.
  SetProblemClock(problem->m_nId, true);
  const int stackPlies = ((problem->m_nPlies + 1) / 2) * 2 - 1;
  if (raw->m_Thread.Start(&SolveProblemThread, raw, SolverStackBytes(stackPlies))) return true;
  SetProblemClock(problem->m_nId, false);
  Runs().erase(raw->m_ullSerial);
  if (Runs().empty()) WatchedThreads().m_bSolveThreadActive.store(0);
  const std::string text = T("Nie można uruchomić wątku szukania mata.", "The solving thread could not be started.",
                             "Неможливо запустити потік пошуку мату.");
  SetStatusText(text);
  WriteGuiLog("Engine has not started: %s", text);
  return false;
}

bool IsSolveRunning(std::int32_t problemId) {
  for (const auto& entry : Runs())
    if (entry.second->m_nProblemId == problemId) return true;
  return IsAnalysisRunning(problemId);
}

bool AnySolveRunning() { return !Runs().empty() || AnyAnalysisRunning(); }

void WakeSolveWaiters() { WakeWaitLoops(); }

bool SolveResultsDropped() { return g_bDroppingResults; }

void WaitWhileServingEvents(const std::function<bool()>& done) {
  while (!done()) {
    FinishEndedRuns();
    FinishEndedAnalysisRuns();
    if (done()) return;
    QEventLoop loop;
    WaitLoops().push_back(&loop);
    // A wake-up that a closed window dropped is made up for here.
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    WaitLoops().erase(std::remove(WaitLoops().begin(), WaitLoops().end(), &loop), WaitLoops().end());
  }
}

TStopWait::TStopWait() { ++g_nStopWaits; }

TStopWait::~TStopWait() {
  if (--g_nStopWaits != 0) return;
  std::vector<std::function<void()>> boxes;
  boxes.swap(HeldBoxes());
  for (const auto& box : boxes) box();
}

bool IsWaitingForStop() { return g_nStopWaits != 0; }

void ShowAfterStopWaits(std::function<void()> box) {
  if (g_nStopWaits == 0) {
    box();
    return;
  }
  HeldBoxes().push_back(std::move(box));
}

void WaitForSolvingThreads(bool report) {
  const TStopWait stopWait;
  const bool dropping = g_bDroppingResults;
  g_bDroppingResults = !report;
  WaitWhileServingEvents([] { return !AnySolveRunning(); });
  g_bDroppingResults = dropping;
}
