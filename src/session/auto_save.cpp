#include "session/auto_save.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "board/precalculated_data_setting.h"
#include "platform/atomic_file.h"
#include "platform/file_utilities.h"
#include "platform/private_profile.h"
#include "platform/process_status.h"
#include "platform/ticks.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/run_options.h"
#include "register/aggregated_temporary_register.h"
#include "register/register_memory_quota.h"
#include "register/register_settings.h"
#include "session/tmp_reg_writer.h"

namespace {

constexpr const char* TMPREG_NAME = "AutoSave.tmpReg";
constexpr const char* PENDING_NAME = "AutoSavePending.tmp";
constexpr const char* CP_NAME = "AutoSave.cp";
constexpr const char* INI_SUFFIX = ".ini";
constexpr const char* BACKUP_SUFFIX = ".BAK";
constexpr int RENAME_RETRIES = 10;
constexpr std::uint64_t MS_PER_MINUTE = 60000;
constexpr std::size_t PROCESS_ID_MAX_CHARS = 127;
constexpr std::size_t PROCESS_FILE_NAME_MAX_CHARS = 2047;
constexpr std::int32_t ABSENT_RATIO = -1;
constexpr std::int32_t MIN_RATIO = 1;
constexpr std::int32_t MAX_RATIO = 100;
// A line of at most 599 plies: #300 at most.
constexpr int MAX_MOVES = 300;

std::atomic<bool> g_bSolveResumedFromAutoSave{false};

std::string FolderFile(const std::string& name) {
  return RegisterWorkingFile(std::string(AUTOSAVE_FOLDER) + "/" + name);
}

const TChessboard* SolveBoard(const TChessProblem* problem) {
  return problem->m_pCurrentBoard != nullptr ? problem->m_pCurrentBoard : problem->m_pStartBoard;
}

bool AllSolutionsWanted(const TChessProblem* problem) {
  return problem->m_nPassMode >= 2 || (problem->m_nModeBits & MODE_ALL_SOLUTIONS) != 0;
}

// An INI value is one line: backslashes and line breaks are escaped, and
// the quotes keep blanks at either end.
std::string EscapeIniValue(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
        break;
    }
  }
  return out + "\"";
}

std::string UnescapeIniValue(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return out;
}

// "ProcessId" as the start-up reads it: at most 127 characters, leading
// digits (atoi); empty when the key is empty or missing.
std::string ReadProcessIdText() {
  std::string text = ReadProfileString(AUTOSAVE_SECTION, "ProcessId", "", AutoSaveIniPath());
  if (text.size() > PROCESS_ID_MAX_CHARS) text.resize(PROCESS_ID_MAX_CHARS);
  return text;
}

std::int64_t ProcessIdOf(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

void ApplyRatio(const char* key, void (*apply)(std::uint32_t)) {
  const std::int32_t value = ReadProfileInt(AUTOSAVE_SECTION, key, ABSENT_RATIO, AutoSaveIniPath());
  if (value == ABSENT_RATIO) return;
  apply(static_cast<std::uint32_t>(std::clamp(value, MIN_RATIO, MAX_RATIO)));
}

// What AutoSaveProblemText wrote.
struct TAutoSaveProblem {
  int m_iMoves = 0;
  std::string m_sOption;
  std::string m_sPlacement;
};

std::string WithoutCarriageReturn(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// TODO(problem file reader): the collection reader takes over; this reads
// back exactly the text AutoSaveProblemText writes and nothing else.
bool ReadAutoSaveProblem(const std::string& path, TAutoSaveProblem& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "Error opening file: " + path;
    return false;
  }
  std::string head, body, close;
  std::getline(in, head);
  std::getline(in, body);
  std::getline(in, close);
  head = WithoutCarriageReturn(head);
  body = WithoutCarriageReturn(body);
  close = WithoutCarriageReturn(close);
  constexpr std::string_view HEAD = "1 #";
  constexpr std::string_view BODY = "{  FEN: ";
  if (head.compare(0, HEAD.size(), HEAD) != 0 || body.compare(0, BODY.size(), BODY) != 0 || close != "}") {
    error = "Not an auto-save problem file: " + path;
    return false;
  }
  std::istringstream stipulation(head.substr(HEAD.size()));
  if (!(stipulation >> out.m_iMoves) || out.m_iMoves < 1 || out.m_iMoves > MAX_MOVES) {
    error = "Invalid number of moves in " + path;
    return false;
  }
  stipulation >> out.m_sOption;
  if (!out.m_sOption.empty() && out.m_sOption != "HybridBruteForce" && out.m_sOption != "AllSolutions") {
    error = "Unrecognizable option: " + out.m_sOption;
    return false;
  }
  out.m_sPlacement = body.substr(BODY.size());
  return true;
}

bool LoadAutoSaveProblemInto(TChessProblem* problem, std::string& error) {
  TAutoSaveProblem saved;
  if (!ReadAutoSaveProblem(AutoSaveCpPath(), saved, error)) return false;
  TChessboard* board = problem->m_pStartBoard;
  bool castlingRestricted = false;
  bool enPassant = false;
  if (saved.m_sPlacement.empty() || !ParseFen(board, saved.m_sPlacement, castlingRestricted, enPassant)) {
    error = "Improper FEN code";
    return false;
  }
  problem->m_nId = 1;
  SetDirectMateMoves(problem, static_cast<std::uint16_t>(saved.m_iMoves));
  board->m_usPliesLeft = problem->m_nPlies;
  board->m_usRootPlies = problem->m_nPlies;
  problem->m_pCurrentBoard = board;
  if (saved.m_sOption == "HybridBruteForce") problem->m_nRunOptions |= RO_HYBRIDBRUTEFORCE;
  if (saved.m_sOption == "AllSolutions") problem->m_nRunOptions |= RO_ALLSOLUTIONS;
  return true;
}

void SetPrecalculatedDataRatio(std::uint32_t percent) {
  g_MaxMemRatioForPrecalculatedData.store(percent, std::memory_order_relaxed);
}

}  // namespace

std::string AutoSaveTmpRegPath() { return FolderFile(TMPREG_NAME); }
std::string AutoSavePendingPath() { return FolderFile(PENDING_NAME); }
std::string AutoSaveCpPath() { return FolderFile(CP_NAME); }
std::string AutoSaveIniPath() { return AutoSaveTmpRegPath() + INI_SUFFIX; }

void AutoSaveTemporaryRegisterIfDue(TAggregatedTemporaryChessboardRegister* reg) {
  // Step 1.
  // A register is owned by a problem, which carries its solve control.
  TChessProblem* problem = static_cast<TChessProblem*>(reg->m_pProblem);
  if (problem == nullptr) return;
  const std::uint64_t minutes = g_RegisterSettings.m_uiAutoSaveMinutes.load(std::memory_order_relaxed);
  if (minutes == 0 || g_RegisterSettings.m_uiAutoSaveMB.load(std::memory_order_relaxed) == 0) return;
  if (problem->m_bSessionRunning.load(std::memory_order_relaxed) == 0) return;
  const std::uint32_t elapsed = GetTickCount() - problem->m_nStartTick;
  if (elapsed <= minutes * MS_PER_MINUTE) return;
  // Steps 2 and 3.
  const std::uint8_t result = SaveTempRegister(nullptr, problem, AutoSavePendingPath(), true, true);
  if (result != TMPREG_SAVE_FAILED) {
    BackupAutoSave(false);
    RenameWithRetry(AutoSavePendingPath(), AutoSaveTmpRegPath(), RENAME_RETRIES);
  }
  // Step 4: the next attempt comes a whole period later, whatever became of this one.
  problem->m_nStartTick = GetTickCount();
  // Step 5.
  WriteAutoSaveIni(problem, AutoSaveIniPath(), AutoSaveCpPath());
}

std::string AutoSaveProblemText(const TChessProblem* problem) {
  const TChessboard* board = SolveBoard(problem);
  const char* option = problem->m_nPassMode != 0     ? "HybridBruteForce"
                       : AllSolutionsWanted(problem) ? "AllSolutions"
                                                     : "";
  return "1 #" + std::to_string(board->m_usRootPlies / 2 + 1) + " " + option + "\n" + "{" +
         "  FEN: " + GetFenString(board, true) + "\n" + "}\n";
}

bool WriteAutoSaveIni(const TChessProblem* problem, const std::string& iniPath, const std::string& cpPath) {
  const TChessboard* board = SolveBoard(problem);
  const std::pair<const char*, std::string> keys[] = {
      {"FEN", GetFenString(board, false)},
      {"Stipulation", std::to_string(board->m_usRootPlies / 2 + 1)},
      {"Description", EscapeIniValue(problem->m_wsDescription)},
      {"HybridBruteForce", std::to_string(problem->m_nPassMode)},
      {"AllSolutions", AllSolutionsWanted(problem) ? "1" : "0"},
      {"MaxMemRatioForPrecalculatedData", std::to_string(MaxMemRatioForPrecalculatedData())},
      {"MaxMemRatioPerProblem",
       std::to_string(g_RegisterSettings.m_uiMaxMemRatioForTempReg.load(std::memory_order_relaxed))},
      {"ProcessId", std::to_string(GetCurrentProcessId())},
      {"ProcessFileName", CurrentProcessImagePath()},
  };
  bool written = true;
  for (const auto& [key, value] : keys) written = WriteProfileString(AUTOSAVE_SECTION, key, value, iniPath) && written;
  // A collection that cannot be written is skipped.
  if (!cpPath.empty()) WriteFileReplacing(cpPath, AutoSaveProblemText(problem));
  return written;
}

void BackupAutoSave(bool checkProcess) {
  // Step 1.
  const std::string path = AutoSaveTmpRegPath();
  if (!IsExistingFile(path)) return;
  // Step 2.
  if (checkProcess && ProcessIdOf(ReadProcessIdText()) != GetCurrentProcessId()) return;
  // Step 3.
  const std::string backup = path + BACKUP_SUFFIX;
  std::remove(backup.c_str());
  RenameWithRetry(path, backup, RENAME_RETRIES);
}

void MarkSolveResumedFromAutoSave() { g_bSolveResumedFromAutoSave.store(true, std::memory_order_release); }

bool TakeSolveResumedFromAutoSave() { return g_bSolveResumedFromAutoSave.exchange(false, std::memory_order_acq_rel); }

TAutoSaveOffer FindInterruptedAutoSave() {
  TAutoSaveOffer offer;
  if (!IsExistingFile(AutoSaveTmpRegPath())) return offer;
  const std::string idText = ReadProcessIdText();
  if (idText.empty()) return offer;
  offer.m_llProcessId = ProcessIdOf(idText);
  offer.m_sProcessFileName = ReadProfileString(AUTOSAVE_SECTION, "ProcessFileName", "", AutoSaveIniPath());
  if (offer.m_sProcessFileName.size() > PROCESS_FILE_NAME_MAX_CHARS) {
    offer.m_sProcessFileName.resize(PROCESS_FILE_NAME_MAX_CHARS);
  }
  // Ids are reused: the run goes on only where that id still runs our
  // executable, and it is not this process.
  const bool stillRunning = offer.m_llProcessId != GetCurrentProcessId() &&
                            IsProcessRunningImage(offer.m_llProcessId, offer.m_sProcessFileName);
  offer.m_bInterrupted = !stillRunning;
  offer.m_bProblemFileExists = IsExistingFile(AutoSaveCpPath()) != 0;
  return offer;
}

TAutoSaveResume ResumeFromAutoSave(TChessProblem* problem) {
  TAutoSaveResume resume;
  if (!LoadAutoSaveProblemInto(problem, resume.m_sError)) return resume;
  resume.m_bProblemLoaded = true;
  g_RegisterSettings.m_bClearRegisterOnStartSolving.store(false, std::memory_order_relaxed);
  const std::string iniPath = AutoSaveIniPath();
  const std::string missing = "\x01";
  const std::string description = ReadProfileString(AUTOSAVE_SECTION, "Description", missing, iniPath);
  if (description != missing) problem->m_wsDescription = UnescapeIniValue(description);
  ApplyRatio("MaxMemRatioForPrecalculatedData", SetPrecalculatedDataRatio);
  ApplyRatio("MaxMemRatioPerProblem", SetMaxMemRatioForTempReg);
  // The register of the problem takes the quota of the resumed run.
  SetRegisterMemoryQuota(&GetTemporaryRegister(problem));
  WriteProfileString(AUTOSAVE_SECTION, "ProcessId", std::to_string(GetCurrentProcessId()), iniPath);
  WriteProfileString(AUTOSAVE_SECTION, "ProcessFileName", CurrentProcessImagePath(), iniPath);
  MarkSolveResumedFromAutoSave();
  resume.m_LoadReport = LoadTempRegister(problem, AutoSaveTmpRegPath(), true);
  return resume;
}

void EnableAutoSave(TChessProblem* problem) {
  problem->m_TemporaryRegister.m_pfnAutoSaveStep = &AutoSaveTemporaryRegisterIfDue;
}
