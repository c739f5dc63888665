#include "gui/startup_thread.h"
#include "gui/command_ids.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMetaObject>
#include <QTimer>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <string>

#include "board/global_register_registry.h"
#include "gui/busy_state.h"
#include "gui/collection_access.h"
#include "gui/control_refresh.h"
#include "gui/edit_history.h"
#include "gui/file_commands.h"
#include "gui/main_window.h"
#include "gui/menus.h"
#include "gui/message_box.h"
#include "gui/problem_commands.h"
#include "gui/settings_file.h"
#include "gui/shown_board.h"
#include "gui/solve_thread.h"
#include "gui/solving_commands.h"
#include "gui/status_text.h"
#include "gui/tray_affinity.h"
#include "gui/variants.h"
#include "gui/window_state.h"
#include "platform/language.h"
#include "platform/ticks.h"
#include "problem/chess_problem.h"
#include "problem/position_legality.h"
#include "problem/problem_file.h"
#include "problem/theme_tags.h"
#include "register/aggregated_temporary_register.h"
#include "register/register_memory_quota.h"
#include "session/auto_save.h"

namespace {

std::thread g_StartupThread;
std::atomic<bool> g_StartupDone{false};

// Runs `work` on the GUI thread and waits for it.
void OnGuiThread(const std::function<void()>& work) {
  if (IsGuiThread()) {
    work();
    return;
  }
  if (!g_MainWindow) return;
  QMetaObject::invokeMethod(g_MainWindow, work, Qt::BlockingQueuedConnection);
}

// Waits, in 1 ms sleeps, until the flag is set; at most `limit` ms, so that
// a window that is never painted (no screen) cannot hold start-up forever.
void WaitForFlag(const std::atomic<std::uint8_t>& flag, std::uint32_t limit) {
  const std::uint64_t start = GetTickCount64();
  while (!flag.load() && GetTickCount64() - start < limit) SleepMilliseconds(1);
}

std::string T(const char* polish, const char* english, const char* ukrainian) {
  return PickLanguageText(polish, english, ukrainian);
}

// Step 3.3: the interrupted analysis resumes from the auto-save files into
// the problem of the auto-saved collection; the window shows the settings
// the session took over from the interrupted run.
void ResumeInterruptedAnalysis() {
  TChessProblem* problem = g_ProblemFile.m_mapProblems.empty() ? nullptr : g_ProblemFile.m_mapProblems.begin()->second;
  if (problem == nullptr) return;
  const TAutoSaveResume resume = ResumeFromAutoSave(problem);
  if (!resume.m_bProblemLoaded) {
    const std::string message = resume.m_sError;
    OnGuiThread([message] { ShowMessageBox(g_MainWindow, message, CAPTION_AN_ERROR_OCCURRED, MB_ICONWARNING); });
    return;
  }
  g_Settings.ClearRegisterOnStartSolving = 0;
  if (resume.m_iPrecalculatedDataRatio != -1) {
    g_Settings.MaxMemRatioForPrecalculatedData = static_cast<std::uint8_t>(resume.m_iPrecalculatedDataRatio);
    g_PrecalcMemQuota = PrecalcMemQuotaForRatio(static_cast<std::uint32_t>(resume.m_iPrecalculatedDataRatio));
    SetGlobalRegisterMemoryQuota(g_PrecalcMemQuota);
  }
  if (resume.m_iTempRegRatio != -1) {
    g_Settings.MaxMemRatioForTempReg = static_cast<std::uint8_t>(resume.m_iTempRegRatio);
    ApplyTempRegMemoryRatio();
  }
  PaintSync().m_bSolveAfterFirstPaint = 1;
  SolvingState().m_bSkipThreadProposalOnce = 1;
}

// Steps 5 and 7: the first problem shown, or the two-kings problem when the
// collection is empty. GUI thread.
void ShowLoadedCollection(std::string& status) {
  g_CurrentProblem = g_ProblemFile.m_mapProblems.begin();
  if (TChessProblem* problem = CurrentProblemOrNull()) {
    PushProblemHistory(problem->m_nId);
    LoadProblemIntoEditor(false);
    ShowBoard(problem->m_pStartBoard, false, false);
    try {
      SetupStartPosition(g_ShownBoard, g_ShownBoard->m_usRootPlies, true);
    } catch (const std::exception&) {
      // The reader checked the position; a refusal here only leaves it unsolvable.
    }
    if (g_Settings.WarnAboutSecondInstanceOfProgram == 1 && ProcessInfo().m_bSecondInstance)
      status += T("UWAGA: Nie jest to pierwsza działająca instacja programu.\n",
                  "WARNING: This is not the first instance of the program running.\n",
                  "ПРИМІТКА: Це не перша установка програми.\n");
    status += T("Ilość problemów szachowych w pliku: ", "Number of chess problems in this file: ",
                "Кількість шахових задач у файлі: ") +
              std::to_string(g_ProblemFile.m_mapProblems.size());
    AppendCollectionTip(status);
    return;
  }
  MakeFallbackProblem();
}

void StartupThread(TMainWindow* window) {
  // Step 1: the status timer runs while the collection loads.
  const std::uint64_t start = GetTickCount64();
  OnGuiThread([window] { window->StartStatusTimer(); });
  std::string status;
  try {
    // Step 2: the table of theme tags.
    CompleteThemeTagTable();
    // Step 3: load the collection, the auto-saved one when resuming.
    try {
      if (ProcessInfo().m_bResumeFromAutoSave) {
        // The user's Yes to resuming holds however the program was started:
        // the analysis goes on in the auto-saved collection, and a title
        // that would have named the collection of the command line names
        // the file that is open instead.
        LoadCollectionFile(ProcessInfo().m_sAutoSaveCpPath, true);
        SetProblemFilePath(ProcessInfo().m_sAutoSaveCpPath);
        if (!ProcessInfo().m_sCommandLine.empty())
          OnGuiThread([] { SetWindowTitleForPath(ProcessInfo().m_sAutoSaveCpPath); });
        ResumeInterruptedAnalysis();
      } else if (!ProcessInfo().m_sCommandLine.empty()) {
        LoadCollectionFile(ProcessInfo().m_sCommandLine, false);
        SetProblemFilePath(ProcessInfo().m_sCommandLine);
        OnGuiThread([] { SetWindowTitleForPath(ProcessInfo().m_sCommandLine); });
      } else {
        const std::string path = ProcessInfo().m_sWorkingDirectory + "/duZedevAzezirur.cp";
        LoadCollectionFile(path, true);
        SetProblemFilePath(path);
      }
    } catch (const std::exception& error) {
      // Step 4: a collection that cannot be read is dropped and the error shown.
      g_ProblemFile.DeleteAllProblems();
      const std::string message = error.what();
      OnGuiThread([message] { ShowMessageBox(g_MainWindow, message, CAPTION_AN_ERROR_OCCURRED, MB_ICONWARNING); });
    }
    // Steps 5 and 7 on the GUI thread, which owns the shown board.
    OnGuiThread([&status] {
      ShowLoadedCollection(status);
      if (SettingsFileReadError() != 0) status = UnreadableSettingsText() + (status.empty() ? "" : "\n") + status;
      SetStatusText(status);
    });
  } catch (const std::exception& error) {
    const std::string message = error.what();
    OnGuiThread([message] { ShowMessageBox(g_MainWindow, message, CAPTION_AN_ERROR_OCCURRED, MB_ICONWARNING); });
  }
  // Step 6: stop the status timer.
  OnGuiThread([window] { window->StopStatusTimer(); });
  // Steps 8 to 12: accelerators and menus.
  OnGuiThread([window] {
    LoadMenus(window);
    LoadAccelerators(window);
    const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    if (g_Settings.CustomizedVersion && (keys & Qt::ControlModifier) && (keys & Qt::ShiftModifier))
      if (QMenu* help = MainSubmenu(7)) {
        QAction* bonus = help->addAction(QString::fromUtf8("&Bonus dla trzecioklasistów :)"));
        QObject::connect(bonus, &QAction::triggered, window, [window] { window->OnCommand(CMD_NEW_MOVE_TASK); });
      }
    BuildAffinityItems();
    AttachMainMenu(window);
    EnableMainMenuItem(CMD_NO_OPERATION, false);
  });
  // Step 13: the start window shows for at least a second.
  if (ProcessInfo().m_sCommandLine.empty())
    while (GetTickCount64() - start < 1000) SleepMilliseconds(1);
  // Step 14: the window is ready to paint.
  PaintSync().m_bWindowReady = 1;
  WindowState().m_bPositionFixed = 0;
  InvalidateMainWindow(true);
  // Steps 15 and 16: wait for the first paints.
  WaitForFlag(PaintSync().m_bPaintFinished, 5000);
  WaitForFlag(PaintSync().m_bFullPaintFinished, 5000);
  // The resumed analysis starts once the window has been painted, as a
  // command of its own (never from inside a paint).
  OnGuiThread([window] {
    if (PaintSync().m_bSolveAfterFirstPaint.exchange(0)) QTimer::singleShot(0, window, [] { StartSolving(false, 0); });
  });
  OnGuiThread([window] { window->OnStartupLoaded(); });
  // Step 17: the main variant and the progress panel.
  OnGuiThread([] {
    if (g_Settings.ShowMainVariant) ShowMainVariant(false, true, false, true);
    if (!ProgressPanel().m_bShown) ToggleProgressPanel(true);
  });
  // Step 18: startup is done.
  WindowState().m_bPositionFixed = 0;
  g_StartupDone = true;
}

}  // namespace

void StartStartupThread(TMainWindow* window) {
  JoinStartupThread();
  PaintSync().m_bWindowReady = 0;
  PaintSync().m_bPaintFinished = 0;
  PaintSync().m_bFullPaintFinished = 0;
  g_StartupDone = false;
  g_StartupThread = std::thread(StartupThread, window);
}

void JoinStartupThread() {
  if (!g_StartupThread.joinable()) return;
  // The thread may be waiting for the GUI thread: keep serving it.
  while (!g_StartupDone.load() && g_MainWindow) {
    PumpPendingMessages();
    SleepMilliseconds(1);
  }
  g_StartupThread.join();
}

void ReloadProblemFile() {
  // Step 1: show that the file is being opened.
  SetStatusText(T("Otwieranie pliku...", "Opening file...", "Відкриття файлу..."));
  // Steps 2 and 3: set the collection aside as the backup.
  const std::string path = g_ProblemFile.m_wsPath;
  const std::int32_t shownId = CurrentProblemOrNull() ? CurrentProblemOrNull()->m_nId : -1;
  TChessProblemFile backup(std::move(g_ProblemFile));
  g_CurrentProblem = g_ProblemFile.m_mapProblems.end();
  EditHistoryState().m_ProblemHistory.clear();
  EditHistoryState().m_nProblemHistoryPos = -1;
  {
    std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
    EditHistoryState().m_RedoMoves.clear();
  }
  ResetFindResults();
  try {
    // Step 4: read the file; an empty one is an error.
    LoadCollectionFile(path, false);
    if (g_ProblemFile.m_mapProblems.empty()) throw std::runtime_error("File cannot be empty.");
    // Step 5: show its first problem.
    SetProblemFilePath(path);
    g_CurrentProblem = g_ProblemFile.m_mapProblems.begin();
    TChessProblem* problem = CurrentProblemOrNull();
    PushProblemHistory(problem->m_nId);
    LoadProblemIntoEditor(false);
    ShowBoard(problem->m_pStartBoard, false, false);
    // Step 6: the backup goes with its problems when it leaves scope.
    SetComposedStatusText(CollectionSummaryText);
    InvalidateMainWindow(true);
  } catch (const std::exception& error) {
    // Step 7: the backup returns, with the problem shown before.
    g_ShownBoard = nullptr;
    MoveIntoProblemFile(std::move(backup));
    g_CurrentProblem = g_ProblemFile.m_mapProblems.find(shownId);
    if (g_CurrentProblem == g_ProblemFile.m_mapProblems.end()) g_CurrentProblem = g_ProblemFile.m_mapProblems.begin();
    if (TChessProblem* problem = CurrentProblemOrNull()) {
      ShowBoard(problem->m_pStartBoard, false, false);
      PushProblemHistory(problem->m_nId);
    }
    RefreshFileInfo();
    ShownBoardState().m_EditorCopy.m_wsDescription += " ";
    ShowMessageBox(g_MainWindow, error.what(), T("Wystąpił błąd", "An error occurred", "Сталась помилка"),
                   MB_ICONWARNING);
    SetStatusText("");
    InvalidateMainWindow(true);
  }
}

void ApplyTempRegMemoryRatio() {
  const std::uint64_t m = TempRegMemLimitForRatio(g_Settings.MaxMemRatioForTempReg);
  std::lock_guard lock(g_ProblemFileLock);
  for (auto& [id, problem] : g_ProblemFile.m_mapProblems) {
    if (problem == nullptr || problem->m_Settings.m_ullTempRegMemLimitMB == m) continue;
    problem->m_Settings.m_uiMaxMemRatioForTempReg = g_Settings.MaxMemRatioForTempReg;
    problem->m_Settings.m_ullTempRegMemLimitMB = m;
    if (TAggregatedTemporaryChessboardRegister* reg = FindTemporaryRegister(problem)) SetRegisterMemoryQuota(reg, m);
  }
}
