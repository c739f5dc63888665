#pragma once
// Auto-save of the temporary register. Analyses of long moremovers run for
// days: now and then, when the register is full anyway, the register of the
// problem being solved is written to SavedTmpRegisterData/AutoSave.tmpReg
// with an INI file and a one-problem collection that describe the run. A
// solve that ends normally retires the file to its ".BAK"; a file left
// behind by a process that no longer runs is offered for resuming at the
// next start.
//
// The folder lies in the working directory remembered at start
// (RegisterLogDirectory); the program does not create it.

#include <atomic>
#include <cstdint>
#include <string>

#include "session/tmp_reg_reader.h"

struct TChessProblem;
class TAggregatedTemporaryChessboardRegister;

inline constexpr const char* AUTOSAVE_FOLDER = "SavedTmpRegisterData";
inline constexpr const char* AUTOSAVE_SECTION = "AutoSave";

// SavedTmpRegisterData/AutoSave.tmpReg, AutoSavePending.tmp, AutoSave.cp,
// and the INI file AutoSave.tmpReg.ini.
std::string AutoSaveTmpRegPath();
std::string AutoSavePendingPath();
std::string AutoSaveCpPath();
std::string AutoSaveIniPath();

// The auto-save step of the register clean-up (run under the clean-up lock):
// when the register belongs to a problem being solved, AutoSaveMinutes and
// AutoSaveMB are not 0 and more than AutoSaveMinutes have passed since the
// problem's last attempt (m_nStartTick), saves the register compressed to
// the pending file, retires the old auto-save, gives the pending file the
// auto-save's name (never replacing a file), stamps the attempt and writes
// the INI file and the collection. Every failure is silent.
void AutoSaveTemporaryRegisterIfDue(TAggregatedTemporaryChessboardRegister* reg);
// Lets the clean-ups of the problem's register run the auto-save step.
void EnableAutoSave(TChessProblem* problem);

// Writes the keys of section "AutoSave" (FEN, Stipulation, Description,
// HybridBruteForce, AllSolutions, MaxMemRatioForPrecalculatedData,
// MaxMemRatioPerProblem, ProcessId, ProcessFileName) and, for a non-empty
// cpPath, the one-problem collection. The description is written quoted,
// with backslashes and line breaks escaped, since an INI value is one line.
// False when a key could not be written.
bool WriteAutoSaveIni(const TChessProblem* problem, const std::string& iniPath, const std::string& cpPath);

// The one-problem collection of an auto-save:
// "1 #<moves> <HybridBruteForce|AllSolutions|>\n{  FEN: <placement>\n}\n".
// Only the FEN placement: the collection reader takes the placement alone.
std::string AutoSaveProblemText(const TChessProblem* problem);

// Retires AutoSave.tmpReg to AutoSave.tmpReg.BAK (an old backup is deleted
// first); with checkProcess only when its INI file names this process. The
// INI file and AutoSave.cp stay.
void BackupAutoSave(bool checkProcess);

// The solve that starts next was resumed from the auto-save: it does not
// retire the auto-save at its start. Taking the mark clears it.
void MarkSolveResumedFromAutoSave();
bool TakeSolveResumedFromAutoSave();

// What the start-up finds in the folder.
struct TAutoSaveOffer {
  // AutoSave.tmpReg exists and the process recorded in its INI file no
  // longer runs: the analysis was interrupted.
  bool m_bInterrupted = false;
  // AutoSave.cp exists, so the run can be resumed (otherwise the user is
  // only told).
  bool m_bProblemFileExists = false;
  std::int64_t m_llProcessId = 0;
  std::string m_sProcessFileName;
};

// An interrupted run: AutoSave.tmpReg exists, its INI file names a process
// (an empty ProcessId names none), and that process does not still run this
// program's executable under another id than ours.
TAutoSaveOffer FindInterruptedAutoSave();
inline bool IsAutoSaveResumeOffered() { return FindInterruptedAutoSave().m_bInterrupted; }

// What resuming did.
struct TAutoSaveResume {
  bool m_bProblemLoaded = false;  // AutoSave.cp read into the problem
  std::string m_sError;           // why it could not be
  TTmpRegLoadReport m_LoadReport;
};

// Resumes the interrupted run into the problem: reads AutoSave.cp (moves,
// option, position), turns ClearRegisterOnStartSolving off, takes the
// description and the two memory ratios from the INI file (absent ones
// stay; present ones are clamped to 1..100), writes this process's id and
// executable into the INI file, marks the next solve as resumed and loads
// AutoSave.tmpReg quietly into the problem's register.
TAutoSaveResume ResumeFromAutoSave(TChessProblem* problem);
