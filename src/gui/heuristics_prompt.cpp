#include "gui/heuristics_prompt.h"

#include <QMetaObject>
#include <QPointer>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "board/solve_control.h"
#include "gui/busy_indicator.h"
#include "gui/heuristics_dialog.h"
#include "gui/main_window.h"
#include "gui/problem_clock.h"
#include "platform/critical_section.h"
#include "problem/chess_problem.h"
#include "problem/heuristic_snapshot.h"
#include "session/heuristic_restore.h"

namespace {

constexpr auto kPollStep = std::chrono::milliseconds(100);
constexpr int kAnswerOk = 1;
constexpr int kAnswerCancel = 2;

// One ask of the prompt. The asking thread owns the board; the GUI thread
// touches it only under the lock and only while the ask is not abandoned.
struct TPromptAsk {
  TChessboard* m_pBoard = nullptr;
  int m_nCount = 0;
  TMove* m_pMoves = nullptr;
  std::mutex m_Lock;
  std::condition_variable m_Answered;
  int m_nAnswer = 0;  // 0 until the dialog closes
  bool m_bAbandoned = false;
  QPointer<THeuristicsDialog> m_pDialog;  // GUI thread only
};

std::atomic<bool> g_HeuristicsDialogBusy{false};
std::atomic<std::uint64_t> g_HeuristicsDialogTotalMs{0};
std::atomic<std::uint64_t> g_LastHeuristicsDialogMs{0};
QPointer<THeuristicsDialog> g_OpenDialog;

// The state an OK left, answering later asks; guarded by its lock.
struct TRemembered {
  std::mutex m_Lock;
  bool m_bValid = false;
  THeuristicSnapshot m_Snapshot;
};
TRemembered& Remembered() {
  static TRemembered remembered;
  return remembered;
}

bool StopRequested(const TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  if (control == nullptr) control = ProblemOf(board);
  return control != nullptr && control->IsStoppedForAll();
}

// The clock of the problem stands while its dialog is open, and the busy
// indicator rests. GUI thread.
struct TPausedDisplay {
  std::int32_t m_nProblemId = 0;
  bool m_bClockWasRunning = false;
  bool m_bBusyWasOn = false;
};

TPausedDisplay PauseDisplay(const TChessProblem* problem) {
  TPausedDisplay paused;
  if (problem == nullptr) return paused;
  paused.m_nProblemId = problem->m_nId;
  paused.m_bClockWasRunning = IsProblemClockRunning(problem->m_nId);
  paused.m_bBusyWasOn = BusyThreadCounts().m_nRunning.load() != 0;
  if (paused.m_bClockWasRunning) SetProblemClock(problem->m_nId, false);
  if (paused.m_bBusyWasOn) SetBusyIndicator(0);
  return paused;
}

void ResumeDisplay(const TPausedDisplay& paused) {
  if (paused.m_bBusyWasOn) SetBusyIndicator(1);
  if (paused.m_bClockWasRunning) SetProblemClock(paused.m_nProblemId, true);
}

// GUI thread: opens the dialog for the ask; its answer wakes the asker.
void OpenDialogFor(const std::shared_ptr<TPromptAsk>& ask) {
  {
    std::lock_guard lock(ask->m_Lock);
    if (ask->m_bAbandoned) return;
  }
  const TPausedDisplay paused = PauseDisplay(ProblemOf(ask->m_pBoard));
  const THeuristicsDialog::TBoardGuard guard = [ask](const std::function<void()>& access) {
    std::lock_guard lock(ask->m_Lock);
    if (ask->m_bAbandoned) return false;
    access();
    return true;
  };
  auto* dialog = new THeuristicsDialog(g_MainWindow, ask->m_pBoard, ask->m_nCount, ask->m_pMoves, guard);
  dialog->setWindowModality(Qt::ApplicationModal);
  g_OpenDialog = dialog;
  ask->m_pDialog = dialog;
  QObject::connect(dialog, &QDialog::finished, dialog, [ask, dialog, paused](int result) {
    if (g_OpenDialog == dialog) g_OpenDialog = nullptr;
    dialog->deleteLater();
    g_LastHeuristicsDialogMs.exchange(dialog->OpenMs());
    g_HeuristicsDialogTotalMs.fetch_add(dialog->OpenMs());
    ResumeDisplay(paused);
    {
      std::lock_guard lock(ask->m_Lock);
      if (!ask->m_bAbandoned && ProblemOf(ask->m_pBoard) != nullptr)
        ProblemOf(ask->m_pBoard)->m_bHeuristicsDialogOpen.store(0);
      ask->m_nAnswer = result == kAnswerOk ? kAnswerOk : kAnswerCancel;
    }
    ask->m_Answered.notify_all();
  });
  dialog->show();
}

// GUI thread: the asker has gone on; its dialog closes unanswered.
void CloseAbandonedDialog(const std::shared_ptr<TPromptAsk>& ask) {
  if (THeuristicsDialog* dialog = ask->m_pDialog) dialog->done(kAnswerCancel);
}

// Shows the dialog and waits for its answer or a stop of the solve.
int AskOnGuiThread(TChessboard* board, int count, TMove* moves) {
  TMainWindow* window = g_MainWindow;
  // Nobody can be asked: the engine's choice stands.
  if (window == nullptr) return kAnswerOk;
  auto ask = std::make_shared<TPromptAsk>();
  ask->m_pBoard = board;
  ask->m_nCount = count;
  ask->m_pMoves = moves;
  QMetaObject::invokeMethod(
      window, [ask] { OpenDialogFor(ask); }, Qt::QueuedConnection);
  std::unique_lock lock(ask->m_Lock);
  while (ask->m_nAnswer == 0) {
    if (StopRequested(board)) {
      // From here on the GUI thread leaves the board alone.
      ask->m_bAbandoned = true;
      lock.unlock();
      if (TChessProblem* problem = ProblemOf(board)) problem->m_bHeuristicsDialogOpen.store(0);
      if (TMainWindow* still = g_MainWindow)
        QMetaObject::invokeMethod(
            still, [ask] { CloseAbandonedDialog(ask); }, Qt::QueuedConnection);
      return kAnswerCancel;
    }
    ask->m_Answered.wait_for(lock, kPollStep);
  }
  return ask->m_nAnswer;
}

}  // namespace

int HeuristicsDialogCallback(TChessboard* board, int count, TMove* moves) {
  // One dialog at a time; the others wait their turn (or their stop).
  while (g_HeuristicsDialogBusy.exchange(true)) {
    if (StopRequested(board)) return kAnswerCancel;
    std::this_thread::sleep_for(kPollStep);
  }
  struct TRelease {
    ~TRelease() { g_HeuristicsDialogBusy.store(false); }
  } release;
  {
    TRemembered& remembered = Remembered();
    std::lock_guard lock(remembered.m_Lock);
    if (remembered.m_bValid) {
      // Only the same start position takes the heuristics; any other keeps
      // the engine's choice, and nobody is asked again.
      RestoreHeuristicState(&remembered.m_Snapshot, board);
      return kAnswerOk;
    }
  }
  const int answer = AskOnGuiThread(board, count, moves);
  if (answer == kAnswerOk) {
    TRemembered& remembered = Remembered();
    std::lock_guard lock(remembered.m_Lock);
    CaptureHeuristicState(&remembered.m_Snapshot, board, false);
    remembered.m_bValid = true;
  }
  return answer;
}

void ForgetRememberedHeuristics() {
  TRemembered& remembered = Remembered();
  std::lock_guard lock(remembered.m_Lock);
  remembered.m_bValid = false;
  g_HeuristicsDialogTotalMs.store(0);
}

std::atomic<std::uint64_t>& HeuristicsDialogTotalMs() { return g_HeuristicsDialogTotalMs; }

std::uint64_t LastHeuristicsDialogMs() { return g_LastHeuristicsDialogMs.load(); }

THeuristicsDialog* OpenHeuristicsDialog() { return g_OpenDialog; }

void AttachHeuristicsPrompt(TChessProblem* problem, bool everyRoot, bool once) {
  problem->m_pfnHeuristicsPrompt = &HeuristicsDialogCallback;
  problem->m_bPromptHeuristics = everyRoot ? 1 : 0;
  problem->m_bPromptHeuristicsOnce.store(once ? 1 : 0);
}

void DetachHeuristicsPrompt(TChessProblem* problem) {
  problem->m_pfnHeuristicsPrompt = nullptr;
  problem->m_bPromptHeuristics = 0;
  problem->m_bPromptHeuristicsOnce.store(0);
}
