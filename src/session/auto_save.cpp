#include "session/auto_save.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/engine_host.h"
#include "platform/file_fingerprint.h"
#include "platform/file_utilities.h"
#include "platform/language.h"
#include "platform/private_profile.h"
#include "platform/process_status.h"
#include "platform/ticks.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/problem_file.h"
#include "problem/problem_file_reader.h"
#include "problem/run_options.h"
#include "register/aggregated_temporary_register.h"
#include "register/register_log_directory.h"
#include "register/register_memory_quota.h"
#include "session/tmp_reg_writer.h"

namespace {

constexpr const char* TMPREG_NAME = "AutoSave.tmpReg";
constexpr const char* PENDING_NAME = "AutoSavePending.tmp";
constexpr const char* CP_NAME = "AutoSave.cp";
constexpr const char* INI_SUFFIX = ".ini";
constexpr const char* BACKUP_SUFFIX = ".BAK";
// The INI key naming the register file of the auto-save it describes.
constexpr const char* REGISTER_CHECK_KEY = "TmpRegCheck";
// The INI key naming the collection the auto-save wrote, by its content: a
// collection that no longer matches it was changed by someone else.
constexpr const char* COLLECTION_CHECK_KEY = "CpCheck";
constexpr std::size_t CHECK_CHUNK = 1 << 20;
constexpr int RENAME_RETRIES = 10;
constexpr std::uint64_t MS_PER_MINUTE = 60000;
constexpr std::size_t PROCESS_ID_MAX_CHARS = 127;
constexpr std::size_t PROCESS_FILE_NAME_MAX_CHARS = 2047;
constexpr std::int32_t ABSENT_RATIO = -1;
constexpr std::int32_t MIN_RATIO = 1;
constexpr std::int32_t MAX_RATIO = 100;

std::atomic<bool> g_bSolveResumedFromAutoSave{false};

// The changed collection the user was last told about (its bytes and time),
// so that every auto-save of a long run does not tell it again.
std::mutex g_ToldCollectionMutex;
TFileFingerprint g_ToldCollection;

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

// The ratio applied, or -1 when the key is absent.
std::int32_t ApplyRatio(const char* key, const std::function<void(std::uint32_t)>& apply) {
  const std::int32_t value = ReadProfileInt(AUTOSAVE_SECTION, key, ABSENT_RATIO, AutoSaveIniPath());
  if (value == ABSENT_RATIO) return -1;
  const std::int32_t ratio = std::clamp(value, MIN_RATIO, MAX_RATIO);
  apply(static_cast<std::uint32_t>(ratio));
  return ratio;
}

// AutoSave.cp is read as any collection is; the run's problem keeps its own
// start board (with the context its threads need) and takes over the
// stipulation, the run options and the position of the collection's first
// problem.
bool LoadAutoSaveProblemInto(TChessProblem* problem, std::string& error) {
  const std::string path = AutoSaveCpPath();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "Error opening file: " + path;
    return false;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  TChessProblemFile collection;
  try {
    ReadProblemTextInto(bytes, collection);
  } catch (const std::exception& e) {
    error = std::string(e.what()) + "\nwhen loading file " + path;
    return false;
  }
  const TChessProblem* saved = collection.m_mapProblems.empty() ? nullptr : collection.m_mapProblems.begin()->second;
  if (saved == nullptr || saved->m_nType == PROBLEM_MOVE_TASK) {
    error = "Not an auto-save problem file: " + path;
    return false;
  }
  TChessboard* board = problem->m_pStartBoard;
  bool castlingRestricted = false;
  bool enPassant = false;
  if (!ParseFen(board, GetFenString(saved->m_pStartBoard, true), castlingRestricted, enPassant)) {
    error = "Improper FEN code";
    return false;
  }
  problem->m_nId = saved->m_nId;
  problem->m_nType = saved->m_nType;
  problem->m_nPlies = problem->m_nCurrentPlies = saved->m_nPlies;
  board->m_usPliesLeft = board->m_usRootPlies = saved->m_nPlies;
  problem->m_pCurrentBoard = board;
  problem->m_nRunOptions |= saved->m_nRunOptions;
  return true;
}

// The keys of section "AutoSave", in the order of the file.
std::vector<std::pair<std::string, std::string>> AutoSaveIniKeys(const TChessProblem* problem) {
  const TChessboard* board = SolveBoard(problem);
  return {
      {"FEN", GetFenString(board, false)},
      {"Stipulation", std::to_string(board->m_usRootPlies / 2 + 1)},
      {"Description", EscapeIniValue(problem->m_wsDescription)},
      {"HybridBruteForce", std::to_string(problem->m_nPassMode)},
      {"AllSolutions", AllSolutionsWanted(problem) ? "1" : "0"},
      {"MaxMemRatioForPrecalculatedData", std::to_string(problem->m_Settings.m_uiMaxMemRatioForPrecalculatedData)},
      {"MaxMemRatioPerProblem", std::to_string(problem->m_Settings.m_uiMaxMemRatioForTempReg)},
      {"ProcessId", std::to_string(GetCurrentProcessId())},
      {"ProcessFileName", CurrentProcessImagePath()},
  };
}

// What ties an INI file to its register file: the file's size and a hash
// of its bytes. Empty when the file cannot be read.
std::string RegisterFileCheck(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::vector<char> buffer(CHECK_CHUNK);
  std::uint64_t hash = BYTES_HASH_SEED;
  std::uint64_t size = 0;
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    hash = HashBytes(std::string_view(buffer.data(), got), hash);
    size += got;
  }
  if (in.bad()) return {};
  return ContentCheckText(size, hash);
}

std::string TextCheck(const std::string& text) { return ContentCheckText(text.size(), HashBytes(text)); }

// The one-problem collection the INI file describes (its FEN placement,
// stipulation and run option), or empty when the file names no problem.
std::string ProblemTextOfIni() {
  const std::string iniPath = AutoSaveIniPath();
  const std::string fen = ReadProfileString(AUTOSAVE_SECTION, "FEN", "", iniPath);
  const std::string moves = ReadProfileString(AUTOSAVE_SECTION, "Stipulation", "", iniPath);
  if (fen.empty() || moves.empty()) return {};
  const std::string passMode = ReadProfileString(AUTOSAVE_SECTION, "HybridBruteForce", "0", iniPath);
  const std::string allSolutions = ReadProfileString(AUTOSAVE_SECTION, "AllSolutions", "0", iniPath);
  const char* option = passMode != "0" ? "HybridBruteForce" : allSolutions == "1" ? "AllSolutions" : "";
  return "1 #" + moves + " " + option + "\n{  FEN: " + fen.substr(0, fen.find(' ')) + "\n}\n";
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where the register of the auto-save that the INI file describes lies:
// AutoSave.tmpReg, or AutoSavePending.tmp when the save was killed before
// the pending file took its name; empty when neither holds it. An INI file
// of an older release names no register file: AutoSave.tmpReg then.
std::string DescribedRegisterFile() {
  const std::string check = ReadProfileString(AUTOSAVE_SECTION, REGISTER_CHECK_KEY, "", AutoSaveIniPath());
  if (check.empty()) return IsExistingFile(AutoSaveTmpRegPath()) ? AutoSaveTmpRegPath() : std::string();
  for (const std::string& path : {AutoSaveTmpRegPath(), AutoSavePendingPath()})
    if (IsExistingFile(path) && RegisterFileCheck(path) == check) return path;
  return {};
}

// What the auto-save does with AutoSave.cp.
enum class TCollectionWrite : std::uint8_t { Write, Keep, Skip };

// Write when the file is missing or still what the last auto-save wrote (an
// INI file of an older release names no check: then what it describes);
// Keep when it holds the text already, so that a window showing the file
// does not see it rewritten; Skip anything else: another program wrote it,
// or it was saved there from the window, and it is not the auto-save's to
// replace. With Skip `found` is what the file holds.
TCollectionWrite AutoSaveCollectionWrite(const std::string& text, TFileFingerprint& found) {
  std::ifstream in(AutoSaveCpPath(), std::ios::binary);
  if (!in) return TCollectionWrite::Write;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes == text) return TCollectionWrite::Keep;
  found = FingerprintOfBytes(AutoSaveCpPath(), bytes);
  const std::string recorded = ReadProfileString(AUTOSAVE_SECTION, COLLECTION_CHECK_KEY, "", AutoSaveIniPath());
  const std::string described = recorded.empty() ? ProblemTextOfIni() : std::string();
  const bool ours = recorded.empty() ? !described.empty() && bytes == described
                                     : ContentCheckText(found.m_ullSize, found.m_ullHash) == recorded;
  return ours ? TCollectionWrite::Write : TCollectionWrite::Skip;
}

// Tells the solve's host, once for each changed state of the file, that the
// auto-save was skipped.
void TellAutoSaveSkipped(const TChessProblem* problem, const TFileFingerprint& found) {
  {
    std::lock_guard<std::mutex> guard(g_ToldCollectionMutex);
    if (g_ToldCollection == found) return;
    g_ToldCollection = found;
  }
  const std::string path = AutoSaveCpPath();
  const std::string text =
      PickLanguageText("Automatyczny zapis analizy został pominięty: plik\n",
                       "The auto-save of the analysis was skipped: file\n",
                       "Автоматичне збереження аналізу пропущено: файл\n") +
      path +
      PickLanguageText(
          "\nzostał zmieniony przez inny program od czasu, gdy zapis automatyczny go utworzył, i nie zostanie "
          "nadpisany.\n\nPrzenieś ten plik lub zmień jego nazwę, aby zapis automatyczny mógł być kontynuowany.",
          "\nhas been changed by another program since the auto-save wrote it, and the auto-save does not write "
          "over it.\n\nMove or rename that file to let the auto-save go on.",
          "\nбуло змінено іншою програмою після того, як автозбереження його записало, тому його не буде "
          "перезаписано.\n\nПеремістіть або перейменуйте цей файл, щоб автозбереження могло продовжуватися.");
  HostOf(problem).ShowMessage(PickLanguageText("Ostrzeżenie", "Warning", "Увага"), text, TMessageIcon::Warning);
}

// The pending file becomes AutoSave.tmpReg, the old one kept as its ".BAK":
// the name holds the old or the new register at every moment.
bool CommitPendingAutoSave() {
  const std::string path = AutoSaveTmpRegPath();
  if (IsExistingFile(path)) MakeBackupCopy(path, path + BACKUP_SUFFIX);
  return RenameReplacing(AutoSavePendingPath(), path);
}

// The collection, then the INI file with the check of the new register
// (from here on the new auto-save is the one offered), then the pending
// file takes the auto-save's name.
void WriteAutoSaveGeneration(const TChessProblem* problem) {
  const std::string check = RegisterFileCheck(AutoSavePendingPath());
  if (check.empty()) return;
  // A generation without its collection could not be resumed (or would
  // replace the changed file when it is): the whole of it is skipped, the
  // last complete auto-save kept.
  const std::string text = AutoSaveProblemText(problem);
  TFileFingerprint found;
  const TCollectionWrite write = AutoSaveCollectionWrite(text, found);
  if (write == TCollectionWrite::Skip) {
    std::remove(AutoSavePendingPath().c_str());
    TellAutoSaveSkipped(problem, found);
    return;
  }
  if (write == TCollectionWrite::Write) WriteFileReplacing(AutoSaveCpPath(), text);
  auto keys = AutoSaveIniKeys(problem);
  keys.emplace_back(REGISTER_CHECK_KEY, check);
  keys.emplace_back(COLLECTION_CHECK_KEY, TextCheck(text));
  if (!WriteProfileStrings(AUTOSAVE_SECTION, keys, AutoSaveIniPath())) return;
  CommitPendingAutoSave();
}

}  // namespace

std::string AutoSaveTmpRegPath() { return FolderFile(TMPREG_NAME); }
std::string AutoSavePendingPath() { return FolderFile(PENDING_NAME); }
std::string AutoSaveCpPath() { return FolderFile(CP_NAME); }
std::string AutoSaveIniPath() { return AutoSaveTmpRegPath() + INI_SUFFIX; }

void AutoSaveTemporaryRegisterIfDue(TAggregatedTemporaryChessboardRegister* reg) {
  // Step 1: save only when the auto-save is switched on, a session runs and a whole period has passed.
  // A register is owned by a problem, which carries its solve control.
  TChessProblem* problem = static_cast<TChessProblem*>(reg->m_pProblem);
  if (problem == nullptr) return;
  const std::uint64_t minutes = problem->m_Settings.m_uiAutoSaveMinutes;
  if (minutes == 0 || problem->m_Settings.m_uiAutoSaveMB == 0) return;
  if (problem->m_bSessionRunning.load(std::memory_order_relaxed) == 0) return;
  const std::uint32_t elapsed = GetTickCount() - problem->m_nStartTick;
  if (elapsed <= minutes * MS_PER_MINUTE) return;
  // Step 2: save the register under the pending name
  const std::uint8_t result = SaveTempRegister(nullptr, problem, AutoSavePendingPath(), true, true);
  // Step 4: the next attempt comes a whole period later, whatever became of this one.
  problem->m_nStartTick = GetTickCount();
  // A failed save leaves the last complete auto-save as it was, with its
  // INI file and collection.
  if (result == TMPREG_SAVE_FAILED) return;
  // Steps 3 and 5: the collection and the INI file, then the pending register takes the auto-save's name, as one
  // generation.
  WriteAutoSaveGeneration(problem);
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
  const bool written = WriteProfileStrings(AUTOSAVE_SECTION, AutoSaveIniKeys(problem), iniPath);
  // A collection that cannot be written is skipped.
  if (!cpPath.empty()) WriteFileReplacing(cpPath, AutoSaveProblemText(problem));
  return written;
}

void BackupAutoSave(bool checkProcess) {
  // Step 2: only the run that made the auto-save moves it aside
  if (checkProcess && ProcessIdOf(ReadProcessIdText()) != GetCurrentProcessId()) return;
  // A pending file of this run is no auto-save any more either.
  std::remove(AutoSavePendingPath().c_str());
  // Step 1: nothing to do without an auto-saved register
  const std::string path = AutoSaveTmpRegPath();
  if (!IsExistingFile(path)) return;
  // Step 3: the file takes the backup name, replacing an older backup
  const std::string backup = path + BACKUP_SUFFIX;
  std::remove(backup.c_str());
  RenameWithRetry(path, backup, RENAME_RETRIES);
}

void MarkSolveResumedFromAutoSave() { g_bSolveResumedFromAutoSave.store(true, std::memory_order_release); }

bool TakeSolveResumedFromAutoSave() { return g_bSolveResumedFromAutoSave.exchange(false, std::memory_order_acq_rel); }

TAutoSaveOffer FindInterruptedAutoSave() {
  TAutoSaveOffer offer;
  if (!IsExistingFile(AutoSaveTmpRegPath()) && !IsExistingFile(AutoSavePendingPath())) return offer;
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
  // Only the register that the INI file describes is offered: a register of
  // another run is never paired with this run's problem.
  offer.m_bInterrupted = !stillRunning && !DescribedRegisterFile().empty();
  offer.m_bProblemFileExists = IsExistingFile(AutoSaveCpPath()) != 0;
  return offer;
}

bool PrepareAutoSaveForResume() {
  const std::string registerFile = DescribedRegisterFile();
  if (registerFile.empty()) return false;
  // An auto-save killed before its pending file took its name is finished.
  if (registerFile == AutoSavePendingPath() && !CommitPendingAutoSave()) return false;
  // The collection of the described run: one killed between writing the
  // collection and the INI file names the next run's problem. What the file
  // held is kept as its ".BAK": it may as well be a collection saved there
  // from the window.
  const std::string described = ProblemTextOfIni();
  if (!described.empty() && IsExistingFile(AutoSaveCpPath()) && FileText(AutoSaveCpPath()) != described)
    return ReplaceFileKeepingBackup(AutoSaveCpPath(), described, AutoSaveCpPath() + BACKUP_SUFFIX);
  return true;
}

TAutoSaveResume ResumeFromAutoSave(TChessProblem* problem) {
  TAutoSaveResume resume;
  if (!PrepareAutoSaveForResume()) {
    resume.m_sError = "No complete auto-save: " + AutoSaveTmpRegPath();
    return resume;
  }
  if (!LoadAutoSaveProblemInto(problem, resume.m_sError)) return resume;
  resume.m_bProblemLoaded = true;
  TEngineSettings& settings = problem->m_Settings;
  settings.m_bClearRegisterOnStartSolving = false;
  const std::string iniPath = AutoSaveIniPath();
  const std::string missing = "\x01";
  const std::string description = ReadProfileString(AUTOSAVE_SECTION, "Description", missing, iniPath);
  if (description != missing) problem->m_wsDescription = UnescapeIniValue(description);
  resume.m_iPrecalculatedDataRatio = ApplyRatio("MaxMemRatioForPrecalculatedData", [&](std::uint32_t percent) {
    settings.m_uiMaxMemRatioForPrecalculatedData = percent;
  });
  resume.m_iTempRegRatio =
      ApplyRatio("MaxMemRatioPerProblem", [&](std::uint32_t percent) { SetMaxMemRatioForTempReg(settings, percent); });
  // The register of the problem takes the quota of the resumed run.
  SetRegisterMemoryQuota(&GetTemporaryRegister(problem), settings.m_ullTempRegMemLimitMB);
  WriteProfileStrings(
      AUTOSAVE_SECTION,
      {{"ProcessId", std::to_string(GetCurrentProcessId())}, {"ProcessFileName", CurrentProcessImagePath()}}, iniPath);
  MarkSolveResumedFromAutoSave();
  resume.m_LoadReport = LoadTempRegister(problem, AutoSaveTmpRegPath(), true);
  return resume;
}

void EnableAutoSave(TChessProblem* problem) {
  GetTemporaryRegister(problem).m_pfnAutoSaveStep = &AutoSaveTemporaryRegisterIfDue;
}
