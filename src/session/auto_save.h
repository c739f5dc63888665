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
// when the register belongs to a problem being solved, the problem's
// AutoSaveMinutes and AutoSaveMB are not 0 and more than AutoSaveMinutes have passed since the
// problem's last attempt (m_nStartTick), saves the register compressed to
// the pending file and stamps the attempt. A complete save then becomes the
// new auto-save as one generation: the collection, then the INI file, which
// names the new register by its size and a hash of its bytes (the moment the
// new auto-save is the one offered), then the pending file takes the name
// AutoSave.tmpReg in one step, the old file kept as its ".BAK". A kill at
// any step leaves the last complete auto-save to offer, and never pairs one
// run's collection or INI file with another run's register. Every failure
// is silent and leaves the last complete auto-save as it was. The INI file
// also records the collection's content (CpCheck): an AutoSave.cp changed
// since by another program, or saved there from the window, is never
// written over; that generation is skipped instead, and the solve's host is
// told (once for each change of the file).
void AutoSaveTemporaryRegisterIfDue(TAggregatedTemporaryChessboardRegister* reg);
// Lets the clean-ups of the problem's register run the auto-save step (the
// register is made when the problem has none; a solve enables it after
// AcquireSolveMemory, since a register released after a solve goes with it).
void EnableAutoSave(TChessProblem* problem);

// Writes the keys of section "AutoSave" (FEN, Stipulation, Description,
// HybridBruteForce, AllSolutions, MaxMemRatioForPrecalculatedData,
// MaxMemRatioPerProblem, ProcessId, ProcessFileName) in one replacement of
// the file and, for a non-empty cpPath, the one-problem collection. The
// description is written quoted, with backslashes and line breaks escaped,
// since an INI value is one line. False when the keys could not be written.
bool WriteAutoSaveIni(const TChessProblem* problem, const std::string& iniPath, const std::string& cpPath);

// The one-problem collection of an auto-save:
// "1 #<moves> <HybridBruteForce|AllSolutions|>\n{  FEN: <placement>\n}\n".
// Only the FEN placement: the collection reader takes the placement alone.
std::string AutoSaveProblemText(const TChessProblem* problem);

// Retires AutoSave.tmpReg to AutoSave.tmpReg.BAK (an old backup is deleted
// first) and removes a pending file left by a failed auto-save; with
// checkProcess only when the INI file names this process. The INI file and
// AutoSave.cp stay.
void BackupAutoSave(bool checkProcess);

// The solve that starts next was resumed from the auto-save: it does not
// retire the auto-save at its start. Taking the mark clears it.
void MarkSolveResumedFromAutoSave();
bool TakeSolveResumedFromAutoSave();

// What the start-up finds in the folder.
struct TAutoSaveOffer {
  // The register the INI file describes exists (AutoSave.tmpReg, or the
  // pending file of an auto-save killed before it took that name) and the
  // process recorded in the INI file no longer runs: the analysis was
  // interrupted.
  bool m_bInterrupted = false;
  // AutoSave.cp exists, so the run can be resumed (otherwise the user is
  // only told).
  bool m_bProblemFileExists = false;
  std::int64_t m_llProcessId = 0;
  std::string m_sProcessFileName;
};

// An interrupted run: the INI file names a process (an empty ProcessId names
// none) that does not still run this program's executable under another id
// than ours, and the register it describes exists (an INI file of an older
// release names none: then AutoSave.tmpReg).
TAutoSaveOffer FindInterruptedAutoSave();
inline bool IsAutoSaveResumeOffered() { return FindInterruptedAutoSave().m_bInterrupted; }

// Readies the offered auto-save to be resumed: a pending file that holds it
// takes the name AutoSave.tmpReg, and an AutoSave.cp that describes another
// problem than the INI file is written again from it (what it held kept as
// AutoSave.cp.BAK). False when no complete auto-save is there.
bool PrepareAutoSaveForResume();

// What resuming did.
struct TAutoSaveResume {
  bool m_bProblemLoaded = false;  // AutoSave.cp read into the problem
  std::string m_sError;           // why it could not be
  // The memory ratios taken from the INI file (clamped), -1 when absent.
  std::int32_t m_iPrecalculatedDataRatio = -1;
  std::int32_t m_iTempRegRatio = -1;
  TTmpRegLoadReport m_LoadReport;
};

// Resumes the interrupted run into the problem: readies the files
// (PrepareAutoSaveForResume), reads AutoSave.cp as a collection and takes
// its first problem's stipulation, run options and position (a move task
// without stipulation is refused), turns ClearRegisterOnStartSolving off in
// the problem's settings, takes the description and the two memory ratios
// into the problem's settings from the INI file (absent ones stay; present
// ones are clamped to 1..100), writes this process's id and
// executable into the INI file, marks the next solve as resumed and loads
// AutoSave.tmpReg quietly into the problem's register.
TAutoSaveResume ResumeFromAutoSave(TChessProblem* problem);
