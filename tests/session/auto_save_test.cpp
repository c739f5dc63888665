// Auto-save of the temporary register: when it is due, what it writes, how
// it retires the previous file, and the resume offer after a run whose
// process was killed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "crash_points.h"
#include "platform/private_profile.h"
#include "platform/process_status.h"
#include "platform/ticks.h"
#include "problem/fen.h"
#include "problem/run_options.h"
#include "recording_host.h"
#include "register/register_memory_quota.h"
#include "session/auto_save.h"
#include "session/tmp_reg_writer.h"
#include "tmp_reg_test_support.h"

namespace {

using namespace register_test;

// White: Kf6, Qg1; Black: Kh8. White to move.
constexpr const char* PLACEMENT = "7k/8/5K2/8/8/8/8/6Q1";
constexpr std::uint32_t MINUTE_MS = 60000;

void ResetAutoSaveSettings() { TakeSolveResumedFromAutoSave(); }

// A problem of the position above (or another) being solved as a #moves,
// its register filled; returns what a save of it keeps.
TRegisterContents SetUpSolvingProblem(TChessProblem& problem, std::uint16_t moves, const char* placement = PLACEMENT) {
  SetDirectMateMoves(&problem, moves);
  EnableAutoSave(&problem);
  bool castling = false, enPassant = false;
  EXPECT_TRUE(ParseFen(problem.m_pStartBoard, placement, castling, enPassant));
  problem.m_pStartBoard->m_usPliesLeft = problem.m_pStartBoard->m_usRootPlies = problem.m_nPlies;
  problem.m_pCurrentBoard = problem.m_pStartBoard;
  problem.m_wsDescription = "Study, 1st prize\n  \"after\" C:\\x ";
  TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(&problem);
  reg.SetSlotCount(0x400);
  SetEntryQuota(reg, 1000000);
  for (std::uint32_t i = 0; i < 300; ++i) {
    const TChessboard board = NumberedBoard(i);
    reg.Insert(static_cast<std::uint16_t>(2 * (i % 8) + 1), &board, i % 3 != 0);
    if (i % 5 == 0) reg.InsertDoubtfulResult(7, &board, 0x21, 4, true);
  }
  TRegisterContents kept;
  for (const auto& [where, entry] : ContentsOf(reg)) {
    const std::uint16_t level = std::max(entry.m_usMate, entry.m_usNoMate);
    if (level % 2 == 1 && level <= problem.m_nPlies) kept[where] = entry;
  }
  return kept;
}

void MakeDue(TChessProblem& problem, std::uint32_t minutes) {
  problem.m_Settings.m_uiAutoSaveMinutes = minutes;
  problem.m_bSessionRunning = 1;
  problem.m_nStartTick = GetTickCount() - minutes * MINUTE_MS - 1;
}

std::string IniValue(const char* key) {
  return ReadProfileString(AUTOSAVE_SECTION, key, "<absent>", AutoSaveIniPath());
}

class AutoSave : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRegisterGlobals();
    ResetAutoSaveSettings();
    SetRegisterLogDirectory(m_Folder.Path().string());
    std::filesystem::create_directory(m_Folder.Path() / AUTOSAVE_FOLDER);
  }
  void TearDown() override {
    ResetAutoSaveSettings();
    ResetRegisterGlobals();
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  TTemporaryFolder m_Folder;
};

struct TDueCase {
  const char* m_pName;
  std::uint32_t m_uiMinutes;
  std::uint32_t m_uiMB;
  bool m_bRunning;
  std::uint32_t m_uiElapsedMs;
  bool m_bSaved;
};

TEST_F(AutoSave, SavesOnlyWhenDue) {
  const TDueCase cases[] = {
      {"due", 240, 256, true, 240 * MINUTE_MS + 1, true},
      {"short period", 1, 1, true, MINUTE_MS + 1, true},
      // The clock runs on between setting the start and the test, so the last
      // moment before the period is approached with a margin.
      {"just under the period", 240, 256, true, 240 * MINUTE_MS - 10000, false},
      {"minutes 0", 0, 256, true, 240 * MINUTE_MS + 1, false},
      {"size 0", 240, 0, true, 240 * MINUTE_MS + 1, false},
      {"not being solved", 240, 256, false, 240 * MINUTE_MS + 1, false},
      {"solve shorter than the period", 240, 256, true, 1000, false},
  };
  for (const TDueCase& row : cases) {
    SCOPED_TRACE(row.m_pName);
    std::filesystem::remove(AutoSaveTmpRegPath());
    std::filesystem::remove(AutoSaveIniPath());
    TChessProblem problem;
    SetUpSolvingProblem(problem, 3);
    problem.m_Settings.m_uiAutoSaveMinutes = row.m_uiMinutes;
    problem.m_Settings.m_uiAutoSaveMB = row.m_uiMB;
    problem.m_bSessionRunning = row.m_bRunning ? 1 : 0;
    problem.m_nStartTick = GetTickCount() - row.m_uiElapsedMs;
    const std::uint32_t before = problem.m_nStartTick;
    AutoSaveTemporaryRegisterIfDue(&GetTemporaryRegister(&problem));
    EXPECT_EQ(Exists(AutoSaveTmpRegPath()), row.m_bSaved);
    EXPECT_EQ(Exists(AutoSaveIniPath()), row.m_bSaved);
    EXPECT_EQ(Exists(AutoSaveCpPath()), row.m_bSaved);
    EXPECT_FALSE(Exists(AutoSavePendingPath()));
    if (row.m_bSaved) {
      EXPECT_NE(problem.m_nStartTick, before);
    } else {
      EXPECT_EQ(problem.m_nStartTick, before);
    }
    std::filesystem::remove(AutoSaveCpPath());
  }
}

TEST_F(AutoSave, ARegisterOfNoProblemIsNeverSaved) {
  TAggregatedTemporaryChessboardRegister reg;
  AutoSaveTemporaryRegisterIfDue(&reg);
  EXPECT_FALSE(Exists(AutoSaveTmpRegPath()));
}

TEST_F(AutoSave, CleanUpOfAFullRegisterRunsTheAutoSave) {
  TChessProblem problem;
  SetUpSolvingProblem(problem, 3);
  MakeDue(problem, 1);
  EmptySomeDataWhenRegisterFull(&GetTemporaryRegister(&problem), false);
  EXPECT_TRUE(Exists(AutoSaveTmpRegPath()));
}

TEST_F(AutoSave, WritesTheIniKeysAndTheOneProblemCollection) {
  TChessProblem problem;
  SetUpSolvingProblem(problem, 7);
  problem.m_Settings.m_uiMaxMemRatioForPrecalculatedData = 33;
  SetMaxMemRatioForTempReg(problem.m_Settings, 44);
  ASSERT_TRUE(WriteAutoSaveIni(&problem, AutoSaveIniPath(), AutoSaveCpPath()));
  EXPECT_EQ(IniValue("FEN"), GetFenString(problem.m_pStartBoard, false));
  EXPECT_EQ(IniValue("Stipulation"), "7");
  EXPECT_EQ(IniValue("HybridBruteForce"), "0");
  EXPECT_EQ(IniValue("AllSolutions"), "0");
  EXPECT_EQ(IniValue("MaxMemRatioForPrecalculatedData"), "33");
  EXPECT_EQ(IniValue("MaxMemRatioPerProblem"), "44");
  EXPECT_EQ(IniValue("ProcessId"), std::to_string(getpid()));
  EXPECT_EQ(IniValue("ProcessFileName"), CurrentProcessImagePath());
  EXPECT_FALSE(CurrentProcessImagePath().empty());
  // One line per key: the description's line break is escaped.
  const std::string ini = ReadFileBytes(AutoSaveIniPath());
  EXPECT_EQ(std::count(ini.begin(), ini.end(), '\n'), 10);
  // The #7 line ends with a blank before the line break; only the placement follows FEN.
  EXPECT_EQ(ReadFileBytes(AutoSaveCpPath()), std::string("1 #7 \n{  FEN: ") + PLACEMENT + "\n}\n");
}

struct TPassCase {
  std::uint8_t m_ucPassMode;
  std::uint8_t m_ucModeBits;
  const char* m_pHybrid;
  const char* m_pAllSolutions;
  const char* m_pOption;
};

TEST_F(AutoSave, PassModeAndAllSolutionsNameTheRun) {
  const TPassCase cases[] = {
      {0, MODE_KEY_MOVE, "0", "0", ""},
      {0, MODE_ALL_SOLUTIONS, "0", "1", "AllSolutions"},
      {1, MODE_KEY_MOVE, "1", "0", "HybridBruteForce"},
      {2, MODE_KEY_MOVE, "2", "1", "HybridBruteForce"},
  };
  for (const TPassCase& row : cases) {
    TChessProblem problem;
    SetUpSolvingProblem(problem, 4);
    problem.m_nPassMode = row.m_ucPassMode;
    problem.m_nModeBits = row.m_ucModeBits;
    ASSERT_TRUE(WriteAutoSaveIni(&problem, AutoSaveIniPath(), AutoSaveCpPath()));
    EXPECT_EQ(IniValue("HybridBruteForce"), row.m_pHybrid);
    EXPECT_EQ(IniValue("AllSolutions"), row.m_pAllSolutions);
    EXPECT_EQ(ReadFileBytes(AutoSaveCpPath()),
              std::string("1 #4 ") + row.m_pOption + "\n{  FEN: " + PLACEMENT + "\n}\n");
  }
}

TEST_F(AutoSave, NextAutoSaveRetiresThePreviousOneAndTheEndOfTheSolveRetiresTheLast) {
  TChessProblem problem;
  SetUpSolvingProblem(problem, 3);
  MakeDue(problem, 1);
  AutoSaveTemporaryRegisterIfDue(&GetTemporaryRegister(&problem));
  const std::string first = ReadFileBytes(AutoSaveTmpRegPath());
  ASSERT_FALSE(first.empty());
  const TChessboard extra = NumberedBoard(5000);
  GetTemporaryRegister(&problem).Insert(5, &extra, true);
  MakeDue(problem, 1);
  AutoSaveTemporaryRegisterIfDue(&GetTemporaryRegister(&problem));
  const std::string second = ReadFileBytes(AutoSaveTmpRegPath());
  EXPECT_NE(second, first);
  EXPECT_EQ(ReadFileBytes(AutoSaveTmpRegPath() + ".BAK"), first);

  // Another process's auto-save is left alone by a check of the owner.
  WriteProfileString(AUTOSAVE_SECTION, "ProcessId", std::to_string(getpid() + 1), AutoSaveIniPath());
  BackupAutoSave(true);
  EXPECT_EQ(ReadFileBytes(AutoSaveTmpRegPath()), second);
  // The solve's own is retired at its end; the INI file and the collection stay.
  WriteProfileString(AUTOSAVE_SECTION, "ProcessId", std::to_string(getpid()), AutoSaveIniPath());
  BackupAutoSave(true);
  EXPECT_FALSE(Exists(AutoSaveTmpRegPath()));
  EXPECT_EQ(ReadFileBytes(AutoSaveTmpRegPath() + ".BAK"), second);
  EXPECT_TRUE(Exists(AutoSaveIniPath()));
  EXPECT_TRUE(Exists(AutoSaveCpPath()));
  EXPECT_FALSE(FindInterruptedAutoSave().m_bInterrupted);
}

TEST_F(AutoSave, PendingFileNeverReplacesWhatStandsUnderTheAutoSaveName) {
  // Something that is no file holds the name: it is not retired, and the
  // pending file does not take its place.
  std::filesystem::create_directory(AutoSaveTmpRegPath());
  TChessProblem problem;
  SetUpSolvingProblem(problem, 3);
  MakeDue(problem, 1);
  AutoSaveTemporaryRegisterIfDue(&GetTemporaryRegister(&problem));
  EXPECT_TRUE(std::filesystem::is_directory(AutoSaveTmpRegPath()));
  EXPECT_TRUE(Exists(AutoSavePendingPath()));
}

TEST_F(AutoSave, MissingFolderMakesEveryAutoSaveFailQuietly) {
  std::filesystem::remove_all(m_Folder.Path() / AUTOSAVE_FOLDER);
  TChessProblem problem;
  SetUpSolvingProblem(problem, 3);
  MakeDue(problem, 1);
  const std::uint32_t before = problem.m_nStartTick;
  AutoSaveTemporaryRegisterIfDue(&GetTemporaryRegister(&problem));
  EXPECT_FALSE(std::filesystem::exists(m_Folder.Path() / AUTOSAVE_FOLDER));
  EXPECT_NE(problem.m_nStartTick, before) << "the next attempt waits a whole period";
}

TEST_F(AutoSave, OfferDependsOnTheRecordedProcess) {
  EXPECT_FALSE(FindInterruptedAutoSave().m_bInterrupted) << "no auto-save";
  WriteFileBytes(AutoSaveTmpRegPath(), "x");
  EXPECT_FALSE(FindInterruptedAutoSave().m_bInterrupted) << "no INI file: no process named";
  const std::string self = CurrentProcessImagePath();
  struct TRow {
    const char* m_pName;
    std::string m_sId;
    std::string m_sPath;
    bool m_bOffered;
  };
  const TRow rows[] = {
      {"empty id", "", self, false},
      {"this process", std::to_string(getpid()), self, true},
      {"id now used by another program", std::to_string(getppid()), self, true},
      {"no such process", "999999999", self, true},
      {"running under another path", std::to_string(getppid()), "/nowhere/tessarine", true},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.m_pName);
    WriteProfileString(AUTOSAVE_SECTION, "ProcessId", row.m_sId, AutoSaveIniPath());
    WriteProfileString(AUTOSAVE_SECTION, "ProcessFileName", row.m_sPath, AutoSaveIniPath());
    const TAutoSaveOffer offer = FindInterruptedAutoSave();
    EXPECT_EQ(offer.m_bInterrupted, row.m_bOffered);
    EXPECT_FALSE(offer.m_bProblemFileExists);
  }
}

TEST_F(AutoSave, ResumeReadsTheRatiosBackClampedAndKeepsAbsentOnes) {
  struct TRow {
    const char* m_pPrecalculated;
    const char* m_pPerProblem;
    std::uint32_t m_uiPrecalculated;
    std::uint32_t m_uiPerProblem;
  };
  const TRow rows[] = {
      {"35", "45", 35, 45},
      {"500", "0", 100, 1},
      {"-7", "100", 1, 100},
      {nullptr, nullptr, 20, 20},
  };
  for (const TRow& row : rows) {
    ResetAutoSaveSettings();
    TChessProblem saved;
    SetUpSolvingProblem(saved, 3);
    ASSERT_TRUE(WriteAutoSaveIni(&saved, AutoSaveIniPath(), AutoSaveCpPath()));
    if (row.m_pPrecalculated != nullptr) {
      WriteProfileString(AUTOSAVE_SECTION, "MaxMemRatioForPrecalculatedData", row.m_pPrecalculated, AutoSaveIniPath());
      WriteProfileString(AUTOSAVE_SECTION, "MaxMemRatioPerProblem", row.m_pPerProblem, AutoSaveIniPath());
    } else {
      DeleteProfileKey(AUTOSAVE_SECTION, "MaxMemRatioForPrecalculatedData", AutoSaveIniPath());
      DeleteProfileKey(AUTOSAVE_SECTION, "MaxMemRatioPerProblem", AutoSaveIniPath());
    }
    ASSERT_EQ(SaveTempRegister(nullptr, &saved, AutoSaveTmpRegPath(), true, true), TMPREG_SAVED);
    TChessProblem resumed;
    const TAutoSaveResume resume = ResumeFromAutoSave(&resumed);
    ASSERT_TRUE(resume.m_bProblemLoaded);
    // The caller learns the ratios it has to show as settings.
    EXPECT_EQ(resume.m_iPrecalculatedDataRatio,
              row.m_pPrecalculated != nullptr ? static_cast<std::int32_t>(row.m_uiPrecalculated) : -1);
    EXPECT_EQ(resume.m_iTempRegRatio,
              row.m_pPerProblem != nullptr ? static_cast<std::int32_t>(row.m_uiPerProblem) : -1);
    EXPECT_EQ(resumed.m_Settings.m_uiMaxMemRatioForPrecalculatedData, row.m_uiPrecalculated);
    EXPECT_EQ(resumed.m_Settings.m_uiMaxMemRatioForTempReg, row.m_uiPerProblem);
    EXPECT_EQ(GetTemporaryRegister(&resumed).m_Quota.m_uiCapacity,
              ComputeRegisterMemoryQuota(resumed.m_Settings.m_ullTempRegMemLimitMB).m_uiCapacity);
  }
}

// AutoSave.cp is read as a collection: another layout of the same problem
// (CR LF, a UTF-8 mark, the brace on its own line) resumes, and a collection
// the reader refuses, or one without a stipulation, loads nothing.
TEST_F(AutoSave, ResumeReadsTheCollectionWithTheCollectionReader) {
  const std::string placement = PLACEMENT;
  const struct {
    const char* m_pName;
    std::string m_sText;
    bool m_bLoaded;
    const char* m_pError;
  } rows[] = {
      {"other layout", "UTF-8\r\n1 #5 hybridbruteforce\r\n{\r\n  FEN: " + placement + "\r\n}\r\n", true, ""},
      {"bad position", "1 #5\n{  FEN: 7k/8\n}\n", false, "Improper FEN code"},
      {"no stipulation", "1\n{  FEN: " + placement + "\n}\n", false, "Not an auto-save problem file"},
      {"not a collection", "#5 {", false, "when loading file"},
  };
  for (const auto& row : rows) {
    ResetAutoSaveSettings();
    TChessProblem saved;
    SetUpSolvingProblem(saved, 3);
    ASSERT_TRUE(WriteAutoSaveIni(&saved, AutoSaveIniPath(), AutoSaveCpPath()));
    ASSERT_EQ(SaveTempRegister(nullptr, &saved, AutoSaveTmpRegPath(), true, true), TMPREG_SAVED);
    // Without a position in the INI file the collection is taken as it stands.
    DeleteProfileKey(AUTOSAVE_SECTION, "FEN", AutoSaveIniPath());
    WriteFileBytes(AutoSaveCpPath(), row.m_sText);
    TChessProblem resumed;
    const TAutoSaveResume resume = ResumeFromAutoSave(&resumed);
    EXPECT_EQ(resume.m_bProblemLoaded, row.m_bLoaded) << row.m_pName << ": " << resume.m_sError;
    EXPECT_NE(resume.m_sError.find(row.m_pError), std::string::npos) << row.m_pName << ": " << resume.m_sError;
    if (!row.m_bLoaded) {
      EXPECT_EQ(GetTemporaryRegister(&resumed).GetElementsIn(), 0u) << row.m_pName;
      continue;
    }
    EXPECT_EQ(resumed.m_nPlies, 9);
    EXPECT_EQ(resumed.m_pStartBoard->m_usRootPlies, 9);
    EXPECT_EQ(resumed.m_pCurrentBoard, resumed.m_pStartBoard);
    EXPECT_EQ(GetFenString(resumed.m_pStartBoard, true), PLACEMENT);
    EXPECT_EQ(resumed.m_nRunOptions & RO_HYBRIDBRUTEFORCE, RO_HYBRIDBRUTEFORCE);
    EXPECT_NE(GetTemporaryRegister(&resumed).GetElementsIn(), 0u);
  }
}

TEST_F(AutoSave, ResumeWithoutTheCollectionLoadsNothing) {
  TChessProblem problem;
  SetUpSolvingProblem(problem, 3);
  MakeDue(problem, 1);
  AutoSaveTemporaryRegisterIfDue(&GetTemporaryRegister(&problem));
  std::filesystem::remove(AutoSaveCpPath());
  WriteProfileString(AUTOSAVE_SECTION, "ProcessId", "999999999", AutoSaveIniPath());
  const TAutoSaveOffer offer = FindInterruptedAutoSave();
  EXPECT_TRUE(offer.m_bInterrupted);
  EXPECT_FALSE(offer.m_bProblemFileExists);
  TChessProblem resumed;
  const TAutoSaveResume resume = ResumeFromAutoSave(&resumed);
  EXPECT_FALSE(resume.m_bProblemLoaded);
  EXPECT_FALSE(resume.m_sError.empty());
  EXPECT_EQ(GetTemporaryRegister(&resumed).GetElementsIn(), 0u);
}

// The run's process: solves (its register fills), auto-saves from the
// clean-up, tells the parent and waits to be killed, or exits at once.
[[noreturn]] void RunSolveThatAutoSaves(int readyPipe, bool exitAtOnce) {
  TChessProblem problem;
  SetUpSolvingProblem(problem, 5);
  problem.m_nModeBits = MODE_ALL_SOLUTIONS;
  MakeDue(problem, 1);
  EmptySomeDataWhenRegisterFull(&GetTemporaryRegister(&problem), false);
  const char done = std::filesystem::exists(AutoSaveTmpRegPath()) ? 'y' : 'n';
  if (write(readyPipe, &done, 1) != 1) _exit(2);
  if (exitAtOnce) _exit(0);
  for (;;) pause();
}

class AutoSaveInterrupted : public AutoSave, public ::testing::WithParamInterface<bool> {};

TEST_P(AutoSaveInterrupted, RunWhoseProcessDiedIsOfferedAndLoadsBack) {
  const bool killed = GetParam();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    RunSolveThatAutoSaves(fds[1], !killed);
  }
  close(fds[1]);
  char done = 0;
  const ssize_t got = read(fds[0], &done, 1);
  close(fds[0]);
  ASSERT_EQ(got, 1);
  ASSERT_EQ(done, 'y');
  if (killed) {
    // While the run goes on in a process of this program, nothing is offered.
    EXPECT_EQ(IniValue("ProcessId"), std::to_string(child));
    EXPECT_FALSE(FindInterruptedAutoSave().m_bInterrupted);
    ASSERT_EQ(kill(child, SIGKILL), 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(killed, WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  const TAutoSaveOffer offer = FindInterruptedAutoSave();
  EXPECT_TRUE(offer.m_bInterrupted);
  EXPECT_TRUE(offer.m_bProblemFileExists);
  EXPECT_EQ(offer.m_llProcessId, child);
  EXPECT_TRUE(IsAutoSaveResumeOffered());

  // What the run held when it saved, built here the same way.
  TChessProblem reference;
  const TRegisterContents expected = SetUpSolvingProblem(reference, 5);

  TEngineSettings clearing;
  clearing.m_bClearRegisterOnStartSolving = true;
  TChessProblem resumed(clearing);
  const TAutoSaveResume resume = ResumeFromAutoSave(&resumed);
  ASSERT_TRUE(resume.m_bProblemLoaded) << resume.m_sError;
  EXPECT_TRUE(resume.m_LoadReport.m_bValid) << resume.m_LoadReport.m_sText;
  EXPECT_EQ(resumed.m_nPlies, 9);
  EXPECT_EQ(resumed.m_pStartBoard->m_usRootPlies, 9);
  EXPECT_EQ(GetFenString(resumed.m_pStartBoard, true), PLACEMENT);
  EXPECT_EQ(resumed.m_nRunOptions & RO_ALLSOLUTIONS, RO_ALLSOLUTIONS);
  EXPECT_EQ(resumed.m_wsDescription, reference.m_wsDescription);
  EXPECT_EQ(ContentsOf(GetTemporaryRegister(&resumed)), expected);
  EXPECT_FALSE(resumed.m_Settings.m_bClearRegisterOnStartSolving);
  EXPECT_TRUE(TakeSolveResumedFromAutoSave());
  EXPECT_FALSE(TakeSolveResumedFromAutoSave());
  // The resumed run is now this process's: no offer any more.
  EXPECT_EQ(IniValue("ProcessId"), std::to_string(getpid()));
  EXPECT_TRUE(FindInterruptedAutoSave().m_bInterrupted) << "this process itself never counts as the runner";
}

INSTANTIATE_TEST_SUITE_P(KilledOrExited, AutoSaveInterrupted, ::testing::Values(true, false));

// The files of the auto-save folder, to put back before every killed run.
using TFolderFiles = std::map<std::string, std::string>;

TFolderFiles AutoSaveFolderFiles() {
  TFolderFiles files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(AutoSaveTmpRegPath()).parent_path()))
    files[entry.path().string()] = ReadFileBytes(entry.path());
  return files;
}

void RestoreAutoSaveFolder(const TFolderFiles& files) {
  const std::filesystem::path folder = std::filesystem::path(AutoSaveTmpRegPath()).parent_path();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory(folder);
  for (const auto& [path, bytes] : files) WriteFileBytes(path, bytes);
}

// The run of the auto-save's process: the register of its problem saved.
bool RunAutoSave(TChessProblem& problem) {
  MakeDue(problem, 1);
  AutoSaveTemporaryRegisterIfDue(&GetTemporaryRegister(&problem));
  return true;
}

// After a kill at any step of an auto-save the next start offers the last
// complete one, and resuming it gives one problem together with its own
// register: the earlier generation or the new one.
TEST_F(AutoSave, KillAtAnyStepOfAnAutoSaveOffersTheLastCompleteOne) {
  TChessProblem problem;
  const TRegisterContents first = SetUpSolvingProblem(problem, 5);
  RunAutoSave(problem);
  const TFolderFiles firstGeneration = AutoSaveFolderFiles();
  // The next generation holds 40 more mates in 5 plies.
  TRegisterContents second = first;
  const std::size_t before = ContentsOf(GetTemporaryRegister(&problem)).size();
  for (std::uint32_t i = 0; i < 40; ++i) {
    const TChessboard board = NumberedBoard(7000 + i);
    GetTemporaryRegister(&problem).Insert(5, &board, true);
  }
  for (const auto& [where, entry] : ContentsOf(GetTemporaryRegister(&problem)))
    if (entry.m_usMate == 5 && entry.m_usNoMate == 0 && !first.contains(where)) second[where] = entry;
  ASSERT_EQ(second.size(), first.size() + ContentsOf(GetTemporaryRegister(&problem)).size() - before);

  int newOnes = 0;
  const int steps = crash_points::ForEveryCrashPoint(
      [&] { RestoreAutoSaveFolder(firstGeneration); }, [&] { return RunAutoSave(problem); },
      [&](int k, crash_points::TOutcome outcome) {
        SCOPED_TRACE("killed before step " + std::to_string(k));
        ASSERT_NE(outcome, crash_points::TOutcome::Failed);
        const TAutoSaveOffer offer = FindInterruptedAutoSave();
        ASSERT_TRUE(offer.m_bInterrupted);
        ASSERT_TRUE(offer.m_bProblemFileExists);
        TChessProblem resumed;
        const TAutoSaveResume resume = ResumeFromAutoSave(&resumed);
        TakeSolveResumedFromAutoSave();
        ASSERT_TRUE(resume.m_bProblemLoaded) << resume.m_sError;
        EXPECT_TRUE(resume.m_LoadReport.m_bValid) << resume.m_LoadReport.m_sText;
        EXPECT_EQ(GetFenString(resumed.m_pStartBoard, true), PLACEMENT);
        EXPECT_EQ(resumed.m_nPlies, 9);
        const TRegisterContents loaded = ContentsOf(GetTemporaryRegister(&resumed));
        EXPECT_TRUE(loaded == first || loaded == second) << loaded.size() << " entries";
        newOnes += loaded == second ? 1 : 0;
        if (outcome == crash_points::TOutcome::Completed) {
          EXPECT_EQ(loaded, second);
        }
      });
  EXPECT_GE(steps, 5);
  EXPECT_GE(newOnes, 2) << "a kill after the INI file named the new register offers the new one";
}

// A stale auto-save of another problem (a run that died) stays as it is
// while this run's first auto-save is killed at any step: whatever is
// offered pairs one problem with its own register.
TEST_F(AutoSave, AutoSaveOfAnotherProblemIsNeverPairedWithThisRunsRegister) {
  constexpr const char* OTHER_PLACEMENT = "k7/8/1K6/8/8/8/8/1R6";
  TChessProblem stale;
  const TRegisterContents staleKept = SetUpSolvingProblem(stale, 4, OTHER_PLACEMENT);
  RunAutoSave(stale);
  WriteProfileString(AUTOSAVE_SECTION, "ProcessId", "999999999", AutoSaveIniPath());
  const TFolderFiles staleFiles = AutoSaveFolderFiles();
  TChessProblem problem;
  const TRegisterContents kept = SetUpSolvingProblem(problem, 5);
  ASSERT_NE(kept, staleKept);

  int staleOnes = 0, newOnes = 0;
  crash_points::ForEveryCrashPoint([&] { RestoreAutoSaveFolder(staleFiles); }, [&] { return RunAutoSave(problem); },
                                   [&](int k, crash_points::TOutcome outcome) {
                                     SCOPED_TRACE("killed before step " + std::to_string(k));
                                     ASSERT_NE(outcome, crash_points::TOutcome::Failed);
                                     ASSERT_TRUE(FindInterruptedAutoSave().m_bInterrupted);
                                     TChessProblem resumed;
                                     const TAutoSaveResume resume = ResumeFromAutoSave(&resumed);
                                     TakeSolveResumedFromAutoSave();
                                     ASSERT_TRUE(resume.m_bProblemLoaded) << resume.m_sError;
                                     const TRegisterContents loaded = ContentsOf(GetTemporaryRegister(&resumed));
                                     const std::string placement = GetFenString(resumed.m_pStartBoard, true);
                                     if (loaded == kept) {
                                       ++newOnes;
                                       EXPECT_EQ(placement, PLACEMENT);
                                       EXPECT_EQ(resumed.m_nPlies, 9);
                                     } else {
                                       ++staleOnes;
                                       EXPECT_EQ(loaded, staleKept);
                                       EXPECT_EQ(placement, OTHER_PLACEMENT);
                                       EXPECT_EQ(resumed.m_nPlies, 7);
                                     }
                                   });
  EXPECT_GE(staleOnes, 2);
  EXPECT_GE(newOnes, 2);
}

// AutoSave.cp changed since the auto-save wrote it (by another program, or
// by a save from the window that shows it) is never written over: that
// auto-save is skipped whole, the last complete one kept, and the solve's
// host is told once. Moved away, the file is written again. A file that
// holds the text already is left as it is.
TEST_F(AutoSave, ACollectionChangedSinceTheAutoSaveWroteItIsNeverWrittenOver) {
  namespace fs = std::filesystem;
  TChessProblem problem;
  SetUpSolvingProblem(problem, 3);
  TRecordingHost host;
  problem.m_pHost = &host;
  RunAutoSave(problem);
  const std::string written = ReadFileBytes(AutoSaveCpPath());
  ASSERT_FALSE(written.empty());
  const fs::file_time_type earlier = fs::last_write_time(AutoSaveCpPath()) - std::chrono::seconds(10);
  fs::last_write_time(AutoSaveCpPath(), earlier);
  RunAutoSave(problem);
  EXPECT_EQ(fs::last_write_time(AutoSaveCpPath()), earlier);

  const std::string saved = std::string("UTF-8\n\n\n1 #3\n{\n\tDescription: mine\n\tFEN: ") + PLACEMENT + "\n}\n";
  WriteFileBytes(AutoSaveCpPath(), saved);
  const TChessboard extra = NumberedBoard(6000);
  GetTemporaryRegister(&problem).Insert(5, &extra, true);
  const std::string registerBefore = ReadFileBytes(AutoSaveTmpRegPath());
  const std::string iniBefore = ReadFileBytes(AutoSaveIniPath());
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    RunAutoSave(problem);
    EXPECT_EQ(ReadFileBytes(AutoSaveCpPath()), saved);
    EXPECT_EQ(ReadFileBytes(AutoSaveTmpRegPath()), registerBefore);
    EXPECT_EQ(ReadFileBytes(AutoSaveIniPath()), iniBefore);
    EXPECT_FALSE(Exists(AutoSavePendingPath()));
    ASSERT_EQ(host.m_vMessages.size(), 1u);  // told once
  }
  EXPECT_NE(host.m_vMessages[0].m_sText.find(AutoSaveCpPath()), std::string::npos);
  EXPECT_EQ(host.m_vMessages[0].m_Icon, TMessageIcon::Warning);

  fs::rename(AutoSaveCpPath(), AutoSaveCpPath() + ".mine");
  RunAutoSave(problem);
  EXPECT_EQ(ReadFileBytes(AutoSaveCpPath()), written);
  EXPECT_NE(ReadFileBytes(AutoSaveTmpRegPath()), registerBefore);
  EXPECT_EQ(host.m_vMessages.size(), 1u);
}

// The INI file of an older release records no collection: the collection it
// describes is still the auto-save's own, and a new run replaces it.
TEST_F(AutoSave, TheCollectionOfAnOlderReleasesAutoSaveIsReplaced) {
  constexpr const char* OTHER_PLACEMENT = "k7/8/1K6/8/8/8/8/1R6";
  TChessProblem older;
  SetUpSolvingProblem(older, 4, OTHER_PLACEMENT);
  ASSERT_TRUE(WriteAutoSaveIni(&older, AutoSaveIniPath(), AutoSaveCpPath()));
  ASSERT_EQ(IniValue("CpCheck"), "<absent>");
  TChessProblem problem;
  SetUpSolvingProblem(problem, 3);
  TRecordingHost host;
  problem.m_pHost = &host;
  RunAutoSave(problem);
  EXPECT_EQ(ReadFileBytes(AutoSaveCpPath()), AutoSaveProblemText(&problem));
  EXPECT_TRUE(host.m_vMessages.empty());
}

// Resuming rewrites an AutoSave.cp that names another problem than the INI
// file (a kill between the two writes leaves one); what it held may be a
// collection saved there from the window, and stays as its ".BAK".
TEST_F(AutoSave, ResumeKeepsTheCollectionItRewritesAsBackup) {
  TChessProblem problem;
  SetUpSolvingProblem(problem, 3);
  RunAutoSave(problem);
  WriteProfileString(AUTOSAVE_SECTION, "ProcessId", "999999999", AutoSaveIniPath());
  const std::string saved = "UTF-8\n\n\n1 #2\n{\n\tDescription: mine\n\tFEN: k7/8/1K6/8/8/8/8/1R6\n}\n";
  WriteFileBytes(AutoSaveCpPath(), saved);
  ASSERT_TRUE(PrepareAutoSaveForResume());
  EXPECT_EQ(ReadFileBytes(AutoSaveCpPath()), AutoSaveProblemText(&problem));
  EXPECT_EQ(ReadFileBytes(AutoSaveCpPath() + ".BAK"), saved);
}

}  // namespace
