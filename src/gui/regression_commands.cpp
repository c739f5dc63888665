#include "gui/regression_commands.h"

#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "gui/board_moves.h"
#include "gui/busy_state.h"
#include "gui/control_refresh.h"
#include "gui/edit_history.h"
#include "gui/file_commands.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/problem_navigation.h"
#include "gui/settings_file.h"
#include "gui/shown_board.h"
#include "gui/solve_thread.h"
#include "gui/solving_commands.h"
#include "gui/status_text.h"
#include "gui/tablebase_lookup.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/problem_file.h"
#include "session/regression_test.h"

namespace {

constexpr auto kFirstWait = std::chrono::milliseconds(50);
constexpr auto kWaitStep = std::chrono::milliseconds(15);

std::string T(const char* polish, const char* english, const char* ukrainian) {
  return PickLanguageText(polish, english, ukrainian);
}

// Runs the work on the GUI thread and waits for it.
void OnGuiThread(const std::function<void()>& work) {
  if (IsGuiThread()) {
    work();
    return;
  }
  if (g_MainWindow == nullptr) return;
  QMetaObject::invokeMethod(g_MainWindow, work, Qt::BlockingQueuedConnection);
}

bool SomethingRuns() {
  const TWatchedThreads& watched = WatchedThreads();
  return watched.m_bSolveThreadActive.load() != 0 || watched.m_nDefenceAnalysis.load() > 0 ||
         watched.m_nPositionAnalysis.load() > 0 || watched.m_nMoveAnimations.load() > 0 ||
         Presentation().m_bAnimationRunning.load() != 0 || IsAnyProblemBusy();
}

// Waits until the solve and everything it started (the key move's
// animation) have ended.
void WaitUntilIdle() {
  std::this_thread::sleep_for(kFirstWait);
  while (SomethingRuns()) std::this_thread::sleep_for(kWaitStep);
}

// Every move on the shown board taken back, and none left to replay.
void TakeBackEveryMove() {
  UndoAllMoves(true, true);
  if (TChessProblem* problem = CurrentProblemOrNull()) {
    std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
    EditHistoryState().m_RedoMoves[problem->m_nId].m_vEntries.clear();
  }
}

class TWindowRegression final : public IRegressionDriver {
 public:
  bool IsOn() override { return WatchedThreads().m_bRegressionRunning.load() != 0; }
  bool ShowProblem(TChessProblem* problem) override {
    bool shown = false;
    OnGuiThread([&] {
      if (!IsOn()) return;
      GoToProblem(problem->m_nId, true, true, true);
      shown = CurrentProblemOrNull() == problem;
      if (shown) TakeBackEveryMove();
    });
    return shown;
  }
  void Solve(TChessProblem*, bool allSolutions) override {
    // A test stopped meanwhile starts nothing more.
    OnGuiThread([&] {
      if (IsOn()) StartSolving(allSolutions, 0);
    });
    WaitUntilIdle();
  }
  bool TablebaseCovers(const TChessProblem* problem) override {
    if (g_Settings.LichessLevels <= 0 && problem->m_shLichessLevelsOption <= 0) return true;
    bool idle = false;
    while (OnGuiThread([&] { idle = IsWindowTablebaseIdle(); }), !idle) std::this_thread::sleep_for(kWaitStep);
    std::vector<std::uint8_t> entry;
    OnGuiThread([&] { entry = WindowTablebaseEntry(problem->m_pStartBoard); });
    // A placeholder (count -1) is an answer the service could not give.
    return entry.size() >= 2 && !(entry[0] == 0xFF && entry[1] == 0xFF);
  }
  bool LastShownMove(TShownMove& move) override {
    bool played = false;
    OnGuiThread([&] {
      const TChessProblem* problem = CurrentProblemOrNull();
      const TChessboard* board = g_ShownBoard;
      if (problem == nullptr || board == nullptr || board == problem->m_pStartBoard || board->m_pParent == nullptr)
        return;
      move.m_Move = board->m_LastMove;
      std::copy(std::begin(board->m_pParent->m_ucSquares), std::end(board->m_pParent->m_ucSquares),
                move.m_ucBefore.begin());
      played = true;
    });
    return played;
  }
  void AnalyseShownPosition(TChessProblem*, bool allSolutions) override {
    // The solve or the analysis before it has played its move first.
    WaitUntilIdle();
    OnGuiThread([&] {
      if (IsOn()) StartSolving(allSolutions, 0);
    });
    WaitUntilIdle();
  }
  void EndPass(TChessProblem*) override {
    WaitUntilIdle();
    OnGuiThread(TakeBackEveryMove);
  }
};

// The status line of a test that stopped before its end, in the language
// in force when it is drawn.
void ShowRegressionStop(const TRegressionStop& stop) {
  SetComposedStatusText([stop] {
    const std::string notRun = std::to_string(stop.m_nNotRun);
    if (stop.m_nProblem == 0)
      return T("Test regresyjny zatrzymany; nieuruchomione problemy: ", "Regression test stopped; problem(s) not run: ",
               "Регресійний тест зупинено; не запущено задач: ") +
             notRun + ".";
    const std::string problem = std::to_string(stop.m_nProblem);
    return T("Test regresyjny zatrzymany na problemie ", "Regression test stopped at problem ",
             "Регресійний тест зупинено на задачі ") +
           problem + T("; nieuruchomione problemy: ", "; problem(s) not run: ", "; не запущено задач: ") + notRun + ".";
  });
}

// The status line of a test that ran to its end: what its log says, in
// the language in force when it is drawn.
void ShowRegressionTally(const TRegressionTally& tally) {
  SetComposedStatusText([tally] {
    std::string failed;
    for (const std::int32_t id : tally.m_vFailed) failed += (failed.empty() ? "" : ", ") + std::to_string(id);
    std::string text = T("Test regresyjny zakończony: zaliczone: ", "Regression test complete: ",
                         "Регресійний тест завершено: пройдено: ");
    text += std::to_string(tally.m_nPassed) + T(", niezaliczone: ", " passed, ", ", не пройдено: ") +
            std::to_string(tally.m_vFailed.size()) + T("", " failed", "");
    if (!failed.empty()) text += T(" (problemy ", " (problem(s) ", " (задачі ") + failed + ")";
    if (tally.m_nUnchecked != 0)
      text += T(", niesprawdzone: ", ", ", ", не перевірено: ") + std::to_string(tally.m_nUnchecked) +
              T("", " not checked", "");
    return text + ".";
  });
}

}  // namespace

void StartRegressionTest(bool quick) {
  TWatchedThreads& watched = WatchedThreads();
  // Step 1: nothing else may be solved meanwhile.
  if (IsAnyProblemBusy() || watched.m_bRegressionRunning.load() != 0 || watched.m_bRegressionThreadBusy.load() != 0) {
    ShowMessageBox(g_MainWindow, T("Rozwiązywanie w toku.", "Solving is pending.", "Очікується вирішення."),
                   CaptionInformation(), MB_ICONINFORMATION);
    return;
  }
  // Step 2: the mirror positions too?
  const int answer = ShowMessageBox(
      g_MainWindow,
      T("Testy regresyjne to zwykle operacja czasochłonna (ponadto zwykle wymaga ona znacznej ilości danych "
        "prekalkulowanych na dysku)\n\nWyniki testu zostaną zapisane do pliku RegressionTest.log\n\nCzy chcesz "
        "również rozwiązywać wszystkie lustrzane odbicia (z wyjątkiem pozycji z możliwościami roszady) ?",
        "Regression tests are usually a time-consuming operation (moreover it usually requires quite many "
        "precalculated/Nalimov data on disk)\n\nTest results will be written to file RegressionTest.log\n\nDo you "
        "want also to solve all mirror positions (except for positions with castling possibilities) ?",
        "Регресійні тести — це трудомістка операція (більше того, вона зазвичай потребує досить великої кількості "
        "попередньо обчислених/налімовських даних на диску)\n\nРезультати тесту будуть записані у файл "
        "RegressionTest.log\n\nВи також бажаєте вирішити всі положення дзеркал?"),
      CaptionQuestion(), MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return;
  // The test shows every problem in turn: the shown one's unsaved changes
  // are asked about first, as any step to another problem asks.
  if (AskSaveChanges(false) == ASK_CANCELLED) return;
  // Steps 3 and 4: the last test's thread is done with; a new log.
  if (watched.m_RegressionThread.joinable()) watched.m_RegressionThread.join();
  StartRegressionLog();
  // Step 5: the thread.
  watched.m_bRegressionRunning.store(1);
  watched.m_bRegressionThreadBusy.store(1);
  watched.m_RegressionThread = std::thread(RegressionTestThread, answer == IDYES, quick);
}

void StopRegressionTest() {
  TWatchedThreads& watched = WatchedThreads();
  watched.m_bRegressionRunning.store(0);
  StopAllSolving();
  while (watched.m_bRegressionThreadBusy.load() != 0) PumpPendingMessages();
  if (watched.m_RegressionThread.joinable()) watched.m_RegressionThread.join();
}

void RegressionTestThread(bool mirror, bool quick) {
  // Step 1: the thread is busy; the quick test bounds every solve.
  TWatchedThreads& watched = WatchedThreads();
  watched.m_bRegressionThreadBusy.store(1);
  const std::int64_t limit = SolvingState().m_llSolveTimeLimit.load();
  if (quick) SolvingState().m_llSolveTimeLimit.store(QUICK_REGRESSION_SECONDS);
  // Step 2: the problems in ascending order of their numbers.
  std::vector<TChessProblem*> problems;
  OnGuiThread([&] {
    for (const auto& [number, problem] : g_ProblemFile.m_mapProblems) problems.push_back(problem);
  });
  TWindowRegression driver;
  TRegressionTally tally;
  const TRegressionStop stop = RunRegressionTest(problems, mirror, driver, &tally);
  // Step 7: the test is over; one that stopped early says where, one that
  // ran to its end what its log says.
  watched.m_bRegressionRunning.store(0);
  SolvingState().m_llSolveTimeLimit.store(limit);
  OnGuiThread([stop, tally] {
    if (stop.m_bStopped)
      ShowRegressionStop(stop);
    else
      ShowRegressionTally(tally);
    RefreshControls();
    InvalidateMainWindow(true);
  });
  watched.m_bRegressionThreadBusy.store(0);
}
