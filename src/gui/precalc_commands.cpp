/*
 * Generates the data of the shown problem's start position on a worker thread while the window
 * goes on serving events. StartPrecalculation refuses unsuitable positions, asks its questions,
 * changes the settings, marks the problem busy and starts the worker. The worker stores its
 * result, raises the ended flag and queues FinishPrecalculation to the window, which joins it and
 * undoes what the start changed. StopPrecalculation reaches the same finish by raising the stop
 * flag and waiting. All of them share the single record returned by Run, and its active flag keeps
 * a second run from starting.
 */
#include "gui/precalc_commands.h"

#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <string>
#include <thread>

#include "board/extended_position_type.h"
#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "gui/busy_indicator.h"
#include "gui/busy_state.h"
#include "gui/global_register_commands.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/problem_clock.h"
#include "gui/settings_file.h"
#include "gui/shown_board.h"
#include "gui/solve_thread.h"
#include "gui/status_text.h"
#include "gui/temporary_register_yield.h"
#include "gui/thread_levels.h"
#include "gui/window_engine_host.h"
#include "platform/language.h"
#include "precalc/precalc_command.h"
#include "problem/chess_problem.h"
#include "register/aggregated_temporary_register.h"
#include "register/register_memory_quota.h"

namespace {

// Both are compared with the result of FindPawnOnPromotionRank. They lie outside the square
// indexes 0 to 63, and a value that is neither of them is taken as one such pawn.
constexpr int kNoPromotionPawn = 255;
constexpr int kSeveralPromotionPawns = 64;

// The two atomics cross between the threads. m_Result is a plain field: the worker writes it
// before it raises m_bEnded, and the GUI thread reads it only after the join. The other fields are
// left to the GUI thread.
struct TPrecalcRun {
  std::thread m_Thread;
  std::atomic<bool> m_bStop{false};
  std::atomic<bool> m_bEnded{true};
  bool m_bActive = false;  // started and not yet finished on the GUI thread
  std::int32_t m_nProblemId = 0;
  TPrecalcSlowSettings m_Saved;  // the settings to restore
  TTemporaryRegisterYield m_TempReg;
  TPrecalcResult m_Result = TPrecalcResult::Failure;
};

// The record lives until the program exits. Destroying a std::thread that is still joinable calls
// std::terminate, so a run has to be finished before then.
TPrecalcRun& Run() {
  static TPrecalcRun run;
  return run;
}

void ShowInformation(const std::string& text) {
  ShowMessageBox(g_MainWindow, text, CaptionInformation(), MB_ICONINFORMATION);
}

// PrecalcPath is also in the saved copy but needs no restoring, since the command does not write
// it back to g_Settings.
void RestoreSettings(const TPrecalcSlowSettings& saved) {
  g_Settings.UseDataPackedForRandomAccess = saved.m_ucUseDataPackedForRandomAccess;
  g_Settings.GlobalRegisterForceDiskAccess = saved.m_ucGlobalRegisterForceDiskAccess;
}

// On the GUI thread once the worker has ended.
void FinishPrecalculation() {
  TPrecalcRun& run = Run();
  // Both the queued call and StopPrecalculation come here, so a call that finds no active run does
  // nothing.
  if (!run.m_bActive) return;
  // The join comes before m_Result is read and before the settings go back, because the worker may
  // still be leaving its function.
  if (run.m_Thread.joinable()) run.m_Thread.join();
  run.m_bActive = false;
  RestoreSettings(run.m_Saved);
  RestoreTemporaryRegister(run.m_TempReg);
  // The busy mark goes before the refresh below, so that the refresh sees a problem that is free
  // again and can take its register back.
  SetProblemBusy(false, run.m_nProblemId);
  // The shown position's register again, from the new data; a walk
  // through the old data's longest mates is over.
  ResetMaxMateWalk();
  RefreshShownPosition();
  SetBusyIndicator(0);
  SetProblemClock(run.m_nProblemId, false);
  // The status text is set after the refresh, so that it is the last one written. Only a success
  // opens a box.
  switch (run.m_Result) {
    case TPrecalcResult::Success:
      SetStatusText("");
      ShowInformation("Success");
      break;
    case TPrecalcResult::Cancelled:
      SetStatusText("Cancelled");
      break;
    case TPrecalcResult::Failure:
      SetStatusText("Failure");
      break;
  }
  InvalidateMainWindow(true);
}

void PrecalculationThread(TPrecalcCommandArgs args) {
  TPrecalcRun& run = Run();
  // An exception that left a thread's function would end the program, so each kind becomes a
  // Failure here. Messages go through the engine host because this is not the GUI thread.
  try {
    run.m_Result = RunPrecalcGeneration(args);
  } catch (const std::bad_alloc&) {
    WindowEngineHost()->ShowMessage(CaptionInformation(), "Not enough memory to allocate buffer for data generation.",
                                    TMessageIcon::Information);
    run.m_Result = TPrecalcResult::Failure;
  } catch (const std::exception& e) {
    WindowEngineHost()->ShowMessage(CaptionError(), e.what(), TMessageIcon::Warning);
    run.m_Result = TPrecalcResult::Failure;
  } catch (...) {
    run.m_Result = TPrecalcResult::Failure;
  }
  // This has to follow the write of the result: a waiting StopPrecalculation goes on to read it
  // once the flag is up.
  run.m_bEnded.store(true);
  // The finish is queued to the window's thread, as it joins this thread and touches the GUI. A
  // stop that serves events may let this call run first; its own finish then finds nothing active.
  if (TMainWindow* window = g_MainWindow)
    QMetaObject::invokeMethod(
        window, [] { FinishPrecalculation(); }, Qt::QueuedConnection);
}

// The single-queen pattern's boards of more than five men: one White queen
// against a Black king walled in, of at most seven mobile men.
bool HasExtendedType(const TChessboard* board) {
  // The queen count is a cheap test ahead of the pattern match. Only whether the type is nonzero
  // matters here, and the squares it fills in are dropped.
  if (board->m_ucFigureCounts[FC_WHITE_QUEENS] != 1) return false;
  TPosTypeSquares fixed, anchored;
  return ExtendedPosTypeOfSquares(board->m_ucSquares, fixed, anchored) != 0;
}

}  // namespace

// Stays true from the start until the finish on the GUI thread, so also for the short time after
// the worker has ended.
bool IsPrecalculationRunning() { return Run().m_bActive; }

void StartPrecalculation() {
  TPrecalcRun& run = Run();
  TChessProblem* problem = CurrentProblemOrNull();
  if (problem == nullptr || run.m_bActive) return;
  // The checks and questions come first, so that a refusal has no changed settings or busy marks
  // to undo.
  if (IsProblemBusy(problem->m_nId, false)) {
    ShowInformation(
        PickLanguageText("Rozwiązywanie problemu w toku.", "Analysis is pending.", "Виконується вирішення задачі."));
    return;
  }
  const TChessboard* board = problem->m_pStartBoard;
  const int pawn = FindPawnOnPromotionRank(board->m_ucSquares);
  if (pawn == kSeveralPromotionPawns) {
    ShowInformation(PickLanguageText("Obsługiwane są pozycje z maksymalnie jednym pionkiem na polu promocji",
                                     "Only positions with maximum one pawn on promotion square are supported",
                                     "Підтримуються позиції з максимум однією пішаком на полі просування"));
    return;
  }
  if (pawn != kNoPromotionPawn) {
    // A pawn on its promotion rank has no generation of its own.
    UnloadGlobalRegistersOfWindow();
    SetStatusText("Failure");
    return;
  }
  const std::uint64_t code = GetPosTypeForRegister(board);
  // The extended pattern is tried only when the position has no ordinary code.
  const bool extended = code == 0 && HasExtendedType(board);
  if (code == 0 && !extended) {
    ShowInformation(PickLanguageText(
        "Obsługiwane są pozycje od 3 do 6 bierek (oraz pozycje zgodne z SH_SINGLEQUEENMATE)",
        "Only positions with from 3 up to 6 pieces are handled (and positions consistent with SH_SINGLEQUEENMATE)",
        "Підтримуються позиції від 3 до 6 шахових фігур (і позиції відповідно до SH_SINGLEQUEENMATE)"));
    return;
  }

  // The questions before anything is touched; the settings they switch off
  // stay off until the command ends.
  TPrecalcSlowSettings settings;
  settings.m_ucUseDataPackedForRandomAccess = g_Settings.UseDataPackedForRandomAccess;
  settings.m_ucGlobalRegisterForceDiskAccess = g_Settings.GlobalRegisterForceDiskAccess;
  settings.m_sPrecalcPath = g_Settings.PrecalcPath;
  // Saved before the questions, which may switch fields of the local copy off. On a cancel
  // g_Settings has not been written yet, so nothing has to be restored.
  run.m_Saved = settings;
  if (!AskPrecalcSettingQuestions(*WindowEngineHost(), settings)) {
    SetStatusText("Cancelled");
    return;
  }
  g_Settings.UseDataPackedForRandomAccess = settings.m_ucUseDataPackedForRandomAccess;
  g_Settings.GlobalRegisterForceDiskAccess = settings.m_ucGlobalRegisterForceDiskAccess;

  TPrecalcCommandArgs args;
  args.m_sLetters = DecodePosTypeLetters(code);
  if (extended) {
    // The squares are copied, so the worker does not read the live board.
    args.m_aucExtendedSquares.assign(board->m_ucSquares, board->m_ucSquares + 64);
    args.m_sCustomFolder = ExtendedRegisterFolder();
    args.m_bBlackMayPass = (board->m_ucPlayFlags & PF_SPECIAL_RULES) != 0;
    args.m_fnExtendedProgress = [](int n, double percent, int atLeast) {
      std::string text = "#";
      text += std::to_string(n);
      text += " (White): ";
      // The percentage is cut, not rounded: n = 5, percent = 42.9 and atLeast = 4 give "#5
      // (White): 42%  >= #4".
      text += std::to_string(static_cast<int>(percent));
      text += "%  >= #";
      text += std::to_string(atLeast);
      WindowEngineHost()->SetStatusText(text);
    };
  }
  // Where the window reads the data from.
  args.m_sFolder = GlobalRegisterFolder();
  args.m_uThreads = static_cast<unsigned>(
      TotalThreadCount(ProcessInfo().m_ullThreadsPerLevel, static_cast<std::int32_t>(g_Settings.MultithreadingLevels)));
  args.m_pStop = &run.m_bStop;
  // The pause and resume commands reach the generation through the
  // problem's control block, set to run before it starts.
  problem->ForceState(TSolveState::Run, TARGET_ALL_THREADS);
  args.m_pControl = problem;
  args.m_pHost = WindowEngineHost();
  args.m_fnProgress = [](int pass, std::uint64_t found) {
    std::string text = "#";
    // Two passes make one move, White's being the odd one: pass 1 gives #1 (White), pass 2 gives
    // #1 (Black) and pass 3 gives #2 (White).
    text += std::to_string((pass - 1) / 2 + 1);
    text += (pass & 1) ? " (White): " : " (Black): ";
    text += std::to_string(found);
    WindowEngineHost()->SetStatusText(text);
  };

  run.m_nProblemId = problem->m_nId;
  run.m_TempReg = ShrinkTemporaryRegister(problem);
  // Both flags are reset before the thread exists. Clearing m_bEnded after the start could wipe
  // out the mark of a worker that ended at once, and a stop would then wait without end.
  run.m_bStop.store(false);
  run.m_bEnded.store(false);
  run.m_bActive = true;
  SetProblemBusy(true, problem->m_nId);
  // The window's pin of the shown position's register goes while the
  // generation runs: the generation drops that register when its data are new.
  RefreshShownPosition();
  SetBusyIndicator(1);
  ResetProblemClock(problem->m_nId);
  SetProblemClock(problem->m_nId, true);
  // The thread object must not be joinable when it is assigned to, which the join in the finish
  // takes care of. The arguments are moved in, so they do not depend on this function's locals.
  run.m_Thread = std::thread(PrecalculationThread, std::move(args));
}

void StopPrecalculation() {
  TPrecalcRun& run = Run();
  if (!run.m_bActive) return;
  run.m_bStop.store(true);
  // Waiting with events served keeps the window live, and lets the queued finish run during the
  // wait.
  WaitWhileServingEvents([] { return Run().m_bEnded.load(); });
  FinishPrecalculation();
}
