/*
 * Checks generated data files against their position class, one job at a time, on a worker thread
 * while the calling function waits and serves the window's events. VerifyShownPrecalcData runs a
 * job for the shown board's class; CheckPrecalcFiles walks the classes found in the folder, can
 * verify them one after another as a batch, and reports the missing ones. Both lead to
 * RunVerificationJob, whose caller marks the problem busy before it and frees it afterwards. The
 * stop flag, the ended flag and the last fault count sit in the record returned by Run. Settings
 * changed for a job are put back when it returns, on each of its exits.
 */
#include "gui/precalc_verification_commands.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "board/figure_codes.h"
#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "gui/busy_indicator.h"
#include "gui/busy_state.h"
#include "gui/control_refresh.h"
#include "gui/global_register_commands.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/problem_clock.h"
#include "gui/program_log.h"
#include "gui/settings_file.h"
#include "gui/shown_board.h"
#include "gui/solve_thread.h"
#include "gui/status_text.h"
#include "gui/temporary_register_yield.h"
#include "gui/window_engine_host.h"
#include "platform/language.h"
#include "precalc/precalc_file_check.h"
#include "precalc/precalc_files.h"
#include "precalc/precalc_job_memory.h"
#include "precalc/precalc_verification.h"
#include "problem/chess_problem.h"

namespace {

// The check covers the classes up to this many men, kings included.
constexpr int kMostCheckedMen = 7;

// m_bStop and m_bEnded are atomic because they pass between the worker and the waiting thread.
// m_nLastFaults changes only when a job's worker has finished, so a job that was declined or found
// no file keeps the older count.
struct TVerificationRun {
  bool m_bRunning = false;
  std::atomic<bool> m_bStop{false};
  std::atomic<bool> m_bEnded{true};
  std::uint64_t m_nLastFaults = 0;
};

TVerificationRun& Run() {
  static TVerificationRun run;
  return run;
}

// A default outcome, with no error and an empty status, means the job ended before its worker
// started because a question was declined. An error without m_bStopped means that there was no
// file to check.
struct TJobOutcome {
  bool m_bStopped = false;  // by the user, or by an error of the job
  std::string m_sError;
  std::uint64_t m_nFaults = 0;
  // The status line's text at the end, put up once the shown position is
  // refreshed (whose load may name a refused data file there).
  std::string m_sStatus;
};

void ShowInformation(const std::string& text, unsigned buttons = MB_OK) {
  ShowMessageBox(g_MainWindow, text, CaptionInformation(), buttons | MB_ICONINFORMATION);
}

std::string LettersOfBoard(const TChessboard* board) {
  // An empty result stands for no class: no board, an inconsistent one, or a position without a
  // code. RunVerificationJob treats it like a missing file.
  const std::uint64_t code = board != nullptr && IsBoardConsistent(board) ? GetPosTypeForRegister(board) : 0;
  return code == 0 ? std::string() : DecodePosTypeLetters(code);
}

// The settings a job switches off or raises, given back when it ends.
class TJobSettings {
 public:
  // To be built before the questions are asked: a Cancel there writes 0 straight into g_Settings,
  // and only values taken earlier can bring the user's choice back.
  TJobSettings()
      : m_ucPacked(g_Settings.UseDataPackedForRandomAccess),
        m_ucDisk(g_Settings.GlobalRegisterForceDiskAccess),
        m_nQuota(GetGlobalRegisterMemoryQuota()),
        m_TempReg(ShrinkTemporaryRegister(CurrentProblemOrNull())) {}
  ~TJobSettings() {
    g_Settings.UseDataPackedForRandomAccess = m_ucPacked;
    g_Settings.GlobalRegisterForceDiskAccess = m_ucDisk;
    SetGlobalRegisterMemoryQuota(m_nQuota);
    RestoreTemporaryRegister(m_TempReg);
  }
  // A copy would give the settings and the temporary register back a second time, so copying is
  // ruled out.
  TJobSettings(const TJobSettings&) = delete;
  TJobSettings& operator=(const TJobSettings&) = delete;

 private:
  std::uint8_t m_ucPacked;
  std::uint8_t m_ucDisk;
  std::uint64_t m_nQuota;
  TTemporaryRegisterYield m_TempReg;
};

// Yes goes on, Cancel goes on with the setting off, No ends the job; a
// batch takes Cancel.
bool AskAboutSlowSetting(const char* text, std::uint8_t& setting, bool batch) {
  const int answer =
      batch ? IDCANCEL : ShowMessageBox(g_MainWindow, text, CaptionQuestion(), MB_YESNOCANCEL | MB_ICONQUESTION);
  // The setting passed in is the live one in g_Settings, so this takes effect at once and lasts
  // until TJobSettings is destroyed.
  if (answer == IDCANCEL) setting = 0;
  return answer == IDYES || answer == IDCANCEL;
}

// The questions before a job; false when the user declines. `repair`
// becomes 1 (repair), 0 (do not) or -1 (ask at the first fault).
bool AskJobQuestions(bool batch, int& repair) {
  if (g_Settings.UseDataPackedForRandomAccess != 0 &&
      !AskAboutSlowSetting("Option to use compressed data \"random access\" (ini: UseDataPackedForRandomAccess) is "
                           "on - it slows down data generation process.\nDo you want to continue?\n\nNOTE: Select "
                           "CANCEL, to continue with changed setting to force unpack data to memory (for better "
                           "performance)",
                           g_Settings.UseDataPackedForRandomAccess, batch))
    return false;
  if (g_Settings.GlobalRegisterForceDiskAccess != 0 &&
      !AskAboutSlowSetting("Option to use data from disk (ini: GlobalRegisterForceDiskAccess) without loading to "
                           "memory is on - it SIGNIFICANTLY slows down data generation process.\nDo you want to "
                           "continue?\n\nNOTE: Select CANCEL to continue wit changed setting (load data to memory for "
                           "much better performance)",
                           g_Settings.GlobalRegisterForceDiskAccess, batch))
    return false;
  repair = 0;
  // A batch opens no box and does not repair; by now the slow settings that were on have been
  // switched off.
  if (batch) return true;
  if (!g_Settings.PrecalcPath.empty() &&
      ShowMessageBox(g_MainWindow,
                     "There is an additional PrecalcPath = " + g_Settings.PrecalcPath + "\nDo you want to continue?",
                     CaptionQuestion(), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  const int answer = ShowMessageBox(g_MainWindow,
                                    "Should program try to fix data, in case an error is encountered?\n\nNote: select "
                                    "CANCEL to ask later",
                                    "Question", MB_YESNOCANCEL | MB_ICONQUESTION);
  // Cancel gives -1, which JobOptions turns into a question put by the worker when a fault turns
  // up.
  repair = answer == IDYES ? 1 : answer == IDNO ? 0 : -1;
  return true;
}

std::string CountsText(const TVerificationResult& counts) {
  char text[160];
  // Two faults with one fixable and none fixed read "(2 fault(s) found, 1 fixable, 0 fixed)". The
  // buffer holds the text even with three counts of 20 digits.
  std::snprintf(text, sizeof text, "(%llu fault(s) found, %llu fixable, %llu fixed)",
                static_cast<unsigned long long>(counts.m_nFaults), static_cast<unsigned long long>(counts.m_nFixable),
                static_cast<unsigned long long>(counts.m_nFixed));
  return text;
}

TVerificationOptions JobOptions(bool partial, bool batch, int repair) {
  TVerificationOptions options;
  // Only a plain yes repairs from the start. With -1 this stays false and the callback below
  // decides.
  options.m_bRepair = repair == 1;
  options.m_bPartial = partial;
  // The failure lists go to the working directory.
  options.m_sFailureFolder = ProcessInfo().m_sWorkingDirectory;
  // The flag belongs to the static run record, so the pointer outlives the options.
  options.m_pStop = &Run().m_bStop;
  if (repair < 0)
    options.m_fnAskRepair = [] {
      return WindowEngineHost()->AskQuestion("Question", "Error encountered. Try fix?", THostQuestion::YesNo,
                                             TMessageIcon::Question) == THostAnswer::Yes;
    };
  // A batch sets no such callback, as its box would hold up the classes still to come.
  if (partial && !batch)
    options.m_fnLongestMate = [](std::uint16_t moves) {
      WindowEngineHost()->ShowMessage(CaptionInformation(),
                                      "Max. mate in the partially generated file is #" + std::to_string(moves),
                                      TMessageIcon::Information);
    };
  options.m_fnProgress = [](std::uint64_t done, std::uint64_t total, const TVerificationResult& counts) {
    char percent[32];
    // A total of 0 is shown as 100.0% instead of being divided by; 1 done of 8 gives "12.5% ".
    std::snprintf(percent, sizeof percent, "%0.1f%% ",
                  total == 0 ? 100.0 : static_cast<double>(done) * 100.0 / static_cast<double>(total));
    WindowEngineHost()->SetStatusText(percent + CountsText(counts));
  };
  return options;
}

// Outside a batch, a first pass's list of faults offers a second pass over
// its indexes; false when the job ends here.
bool ChooseSecondPass(const std::string& letters, bool& secondPass) {
  const std::string firstName = PrecalcFailureListName(letters);
  const std::string folder = ProcessInfo().m_sWorkingDirectory;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(folder + "/" + firstName, error);
  // No list, an unreadable one or an empty one means an ordinary first pass. That is not an error,
  // so the job goes on with secondPass still false.
  if (error || size < 1) return true;
  if (ShowMessageBox(g_MainWindow,
                     "Unempty log file " + firstName + " already exists\nApply second-pass fixes to data?",
                     CaptionQuestion(), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return true;
  // Asked only after the user has chosen the second pass. A refusal ends the job and does not fall
  // back to a first pass; answering No above does go on with one.
  const std::string refusal = SecondPassRefusal(letters, folder, "");
  if (!refusal.empty()) {
    ShowInformation(refusal);
    return false;
  }
  secondPass = true;
  return true;
}

// One job on a worker, the window serving its events meanwhile. The caller
// has marked the shown problem busy, so that the window holds no pin.
TJobOutcome RunVerificationJob(const std::string& letters, bool partial, bool batch) {
  TJobOutcome outcome;
  // Declared before the first return that follows, so each way out of this function restores the
  // settings, the quota and the temporary register.
  TJobSettings settings;
  int repair = 0;
  if (!AskJobQuestions(batch, repair)) return outcome;
  // The registers are unloaded before the quota is changed and before the worker opens the file,
  // which a repair may write to.
  UnloadGlobalRegistersOfWindow();
  // The class and its successors stay loaded for the whole run.
  SetGlobalRegisterMemoryQuota(PrecalcJobMemoryQuota());
  const std::string path = letters.empty() ? std::string() : PlainDataFilePath(GlobalRegisterFolder(), letters);
  std::error_code error;
  // An empty path, from a board without a class, is caught before the file system is asked. The
  // outcome carries an error but is not marked stopped, so a batch logs the class as failed and
  // goes on.
  if (path.empty() || !std::filesystem::exists(path, error)) {
    outcome.m_sError = "no plain data file";
    if (!batch) ShowInformation("No information about positions of this type");
    return outcome;
  }
  bool secondPass = false;
  if (!batch && !ChooseSecondPass(letters, secondPass)) return outcome;
  TVerificationRun& run = Run();
  // The flags are set before the worker starts. This clears a stop left from an earlier job, and
  // the wait below cannot take that job's ended mark for its own.
  run.m_bStop.store(false);
  run.m_bEnded.store(false);
  run.m_bRunning = true;
  TVerificationResult result;
  TVerificationOptions options = JobOptions(partial, batch, repair);
  options.m_bSecondPass = secondPass;
  // The window's pause holds the workers; a stop goes through the job's flag.
  if (TChessProblem* problem = CurrentProblemOrNull()) {
    problem->ForceState(TSolveState::Run, TARGET_ALL_THREADS);
    options.m_pControl = problem;
  }
  // The worker uses the locals of this function by reference, so the function must not return
  // before the join. Exceptions become text in m_sError, because one leaving the thread would end
  // the program.
  std::thread worker([&] {
    try {
      result = VerifyPrecalcFile(letters, path, options);
    } catch (const std::bad_alloc&) {
      result.m_sError = "Not enough memory";
    } catch (const std::exception& e) {
      result.m_sError = e.what();
    } catch (const std::string& text) {
      result.m_sError = text;
    }
    // Raised last, after the result or the error text is written, since the waiting thread goes on
    // as soon as it sees it.
    run.m_bEnded.store(true);
  });
  WaitWhileServingEvents([] { return Run().m_bEnded.load(); });
  // The result is read only after the join. m_bRunning also stays set until then, which keeps a
  // second job out while this one's worker lives.
  worker.join();
  run.m_bRunning = false;
  // Repairs may have changed the longest mates.
  ResetMaxMateWalk();
  outcome.m_nFaults = result.m_nFaults;
  run.m_nLastFaults = result.m_nFaults;
  // A job that could not run counts as stopped too. Only m_sError, filled in that case, tells it
  // from a stop by the user.
  outcome.m_bStopped = !result.m_bRan || result.m_bStopped;
  outcome.m_sError = result.m_bRan ? std::string() : result.m_sError;
  if (outcome.m_bStopped && !batch)
    ShowMessageBox(g_MainWindow,
                   "Check failed because of the following reason:\n" +
                       (result.m_bRan ? std::string("Cancelled by user") : result.m_sError),
                   CaptionError(), MB_ICONINFORMATION);
  // A finished job reads, for example, "Complete (2 fault(s) found, 1 fixable, 1 fixed)". The
  // caller sets this text again after its refresh.
  outcome.m_sStatus = outcome.m_bStopped ? "Cancelled" : "Complete " + CountsText(result);
  SetStatusText(outcome.m_sStatus);
  InvalidateMainWindow(true);
  return outcome;
}

// The shown problem is busy for the length of a job; the window's pin of
// its register goes meanwhile.
void MarkShownProblemBusy(std::int32_t id, bool busy) {
  // The busy state changes before the refresh, which goes by it: marking busy lets the pin go, and
  // clearing the mark lets the window take it again. The clock is reset only at the start, so the
  // time of the job stays after the end.
  SetProblemBusy(busy, id);
  RefreshShownPosition();
  SetBusyIndicator(busy ? 1 : 0);
  if (busy) ResetProblemClock(id);
  SetProblemClock(id, busy);
  RefreshControls();
  InvalidateMainWindow(true);
}

// The board the check puts up for a class: White king f8, Black king h8,
// the men on a2, b2, ... in the order of the letters.
void PutSampleBoard(const std::string& letters) {
  std::uint8_t squares[64] = {};
  squares[61] = WHITE_KING;
  squares[63] = BLACK_KING;
  // Square 8 is a2, so three letters fill 8, 9 and 10, that is a2, b2 and c2. At most seven men
  // less the two kings leaves five letters, which end at e2, well clear of the kings on 61 and 63.
  for (std::size_t i = 0; i < letters.size(); ++i) squares[8 + i] = FigureCodeOfPosTypeLetter(letters[i]);
  PutSquaresOnShownBoard(squares);
}

// Verifies one class of the check; false when the user stopped it.
bool VerifyClassInBatch(TChessProblem* problem, const std::string& letters) {
  // The sample board goes up before the problem is marked busy, so the refresh that follows
  // already works on the class to be verified.
  PutSampleBoard(letters);
  WriteGuiLog("Starting verification of precalculated data for position type %s", letters);
  MarkShownProblemBusy(problem->m_nId, true);
  const TJobOutcome outcome = RunVerificationJob(letters, false, true);
  // An error of the job also sets m_bStopped, so only a stop without error text is the user's. A
  // failed class is logged and the batch goes on to the next.
  const bool byUser = outcome.m_bStopped && outcome.m_sError.empty();
  // Unloaded before the window pins the shown class again.
  if (!byUser) UnloadGlobalRegistersOfWindow();
  MarkShownProblemBusy(problem->m_nId, false);
  // The refresh above may have written its own text to the status line, so the result goes up
  // after it.
  if (!outcome.m_sStatus.empty()) SetStatusText(outcome.m_sStatus);
  std::string line = "Verification of precalculated data for position type " + letters;
  if (!outcome.m_sError.empty())
    line += " failed: " + outcome.m_sError;
  else if (outcome.m_nFaults != 0)
    line += " complete: " + std::to_string(outcome.m_nFaults) + " failure(s) detected";
  else
    line += " complete - all OK";
  if (byUser) line += " but stopped by user.";
  WriteGuiLog(line);
  return !byUser;
}

// Looks for pawns in either letter case, so one on either side is enough.
bool HasPawn(const std::string& letters) { return letters.find_first_of("Pp") != std::string::npos; }

}  // namespace

bool IsVerificationRunning() { return Run().m_bRunning; }

// Only raises the flag and returns; the job ends later, when its worker has seen it. The next job
// clears the flag as it starts.
void StopVerification() { Run().m_bStop.store(true); }

std::uint64_t LastVerificationFaults() { return Run().m_nLastFaults; }

void VerifyShownPrecalcData(bool partial) {
  TChessProblem* problem = CurrentProblemOrNull();
  if (problem == nullptr || g_ShownBoard == nullptr || IsVerificationRunning()) return;
  if (IsProblemBusy(problem->m_nId, false)) {
    ShowInformation(
        PickLanguageText("Rozwiązywanie problemu w toku.", "Analysis is pending.", "Виконується вирішення задачі."));
    return;
  }
  // The class is that of the board now shown, which after some moves may have fewer men than the
  // start position.
  const std::string letters = LettersOfBoard(g_ShownBoard);
  MarkShownProblemBusy(problem->m_nId, true);
  const TJobOutcome outcome = RunVerificationJob(letters, partial, false);
  // Reached on each outcome, a declined question included, so the problem does not stay busy.
  MarkShownProblemBusy(problem->m_nId, false);
  if (!outcome.m_sStatus.empty()) SetStatusText(outcome.m_sStatus);
}

void AskAndCheckPrecalcFiles() {
  const int answer = ShowMessageBox(
      g_MainWindow,
      PickLanguageText("Sprawdzić poprawność danych?\n\n(znacznie spowolni operację - w przypadku wykrycia błędów jako "
                       "rezultat utworzone zostaną logi błędów)",
                       "Should correctness of data be verified?\n\n(it would slow down significantly - in case of "
                       "error detection, error logs will be created)",
                       "Перевірити, чи правильні дані?\n\n(це значно уповільнить роботу - якщо будуть виявлені "
                       "помилки, в результаті будуть створені журнали помилок)"),
      CaptionQuestion(), MB_YESNO | MB_ICONQUESTION);
  CheckPrecalcFiles(answer == IDYES, false);
}

void CheckPrecalcFiles(bool verify, bool fromShownClass) {
  TChessProblem* problem = CurrentProblemOrNull();
  if (problem == nullptr || g_ShownBoard == nullptr || IsVerificationRunning() || IsProblemBusy(problem->m_nId, false))
    return;
  // A check from the shown class starts with verification off; the loop switches it on when it
  // comes to that class.
  bool verifying = verify && !fromShownClass;
  const std::string from = fromShownClass ? LettersOfBoard(g_ShownBoard) : std::string();
  std::vector<std::string> present;
  // One walk of the folder gives both lists: the callback collects the classes that are present,
  // and the return value holds the missing ones by group.
  const std::vector<TMissingPrecalcData> classes = FindMissingPrecalcData(
      GlobalRegisterFolder(), kMostCheckedMen, [&](const std::string& letters) { present.push_back(letters); });
  for (std::size_t c = 0; c < classes.size(); ++c) {
    const TMissingPrecalcData& missing = classes[c];
    for (const std::string& letters : present) {
      // A group is a number of men, with or without pawns. The letters leave out the kings, hence
      // the 2: three letters belong to a group of five men.
      if (static_cast<int>(letters.size()) + 2 != missing.m_nMen || HasPawn(letters) != missing.m_bPawns) continue;
      // The shown class is itself verified, and so are the present classes that come after it, in
      // this group and the later ones. Those before it are passed over.
      if (!verifying && fromShownClass && verify && letters == from) verifying = true;
      // A stop by the user ends the whole check, the reports of missing data included.
      if (verifying && !VerifyClassInBatch(problem, letters)) return;
    }
    // A group with nothing missing asks no question and the walk goes on to the next.
    if (missing.m_aLetters.empty()) continue;
    const bool last = c + 1 == classes.size();
    std::string text = MissingPrecalcDataText(missing);
    if (!last) text += "\n\nShould program look for missing precalculated data for positions with more pieces?";
    const int answer =
        ShowMessageBox(g_MainWindow, text, CaptionInformation(), (last ? MB_OK : MB_YESNO) | MB_ICONINFORMATION);
    // The last group has only an OK button, whose answer is not IDYES, so this return also ends
    // the walk there. On the earlier ones only Yes goes on to the next group.
    if (answer != IDYES) return;
  }
}
