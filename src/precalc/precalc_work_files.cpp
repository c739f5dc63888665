#include "precalc/precalc_work_files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/atomic_file.h"
#include "precalc/check_record.h"
#include "precalc/precalc_files.h"
#include "precalc/register_values.h"

namespace {

constexpr std::uint8_t kWorkUndecided = 127;
constexpr std::uint8_t kWorkLostMark = 128;
constexpr std::uint8_t kLongestWorkMate = 126;
constexpr std::size_t kPassFileBytes = 4;

// Replaces a file in one step, telling apart a file that cannot be made
// from one that cannot be written.
bool ReplaceWhole(const std::string& path, const std::string& bytes, std::string& error) {
  TTempFileBeside temp(path);
  if (!temp.IsOpen()) {
    error = "Cannot open file to write: " + path;
    return false;
  }
  if (!temp.Write(bytes) || !temp.Sync() || !temp.ReplaceTarget()) {
    error = "Error writing to file: " + path;
    return false;
  }
  return true;
}

bool ReplacePassNumber(const std::string& dataPath, int pass, std::string& error) {
  const auto u = static_cast<std::uint32_t>(pass);
  const std::string number{static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                           static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
  return ReplaceWhole(PassFilePath(dataPath), number, error);
}

void MakeParentFolder(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
}

std::uint64_t SizeOrZero(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<std::uint64_t>(size);
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

std::string BitDataPath(const std::string& dataPath) { return dataPath + ".BIT_DATA"; }

bool RemoveFile(const std::string& path, std::string& error) {
  ReportFileStep(TFileStep::Remove, path);
  if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
    error = "Cannot remove file: " + path;
    return false;
  }
  return true;
}

// The pass marker goes last: while it exists the work is there to be taken
// up, or a finish to be completed.
bool RemovePassMarker(const std::string& dataPath, std::string& error) {
  return RemoveFile(PassFilePath(dataPath), error);
}

bool Rename(const std::string& from, const std::string& to, std::string& error) {
  if (RenameReplacing(from, to)) return true;
  error = "Cannot rename file: " + from;
  return false;
}

bool ReadWhole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The pass number of the resume marker, 0 when it cannot be read.
int ReadPassNumber(const std::string& dataPath) {
  std::string number;
  if (!ReadWhole(PassFilePath(dataPath), number) || number.size() < kPassFileBytes) return 0;
  // The low 16 bits: pass numbers never reach beyond them.
  return static_cast<std::uint8_t>(number[0]) | static_cast<std::uint8_t>(number[1]) << 8;
}

// An earlier version's finish of the two-bit form cut short between its
// renames: the details file back under its name, then the marks under D.
void UndoLegacyTwoBitFinish(const std::string& dataPath, std::uint64_t entries) {
  const std::string details = DetailsFilePath(dataPath);
  const std::string bits = BitDataPath(dataPath);
  if (!Exists(bits) || SizeOrZero(bits) != TGlobalRegister::BitArrayBytes(entries)) return;
  if (!Exists(details) && SizeOrZero(dataPath) == entries) RenameReplacing(dataPath, details);
  if (!Exists(dataPath)) RenameReplacing(bits, dataPath);
}

// An earlier version's unfinished generation, its work under D: moved to
// the work names, the marker last, each step a rename that a cut run does
// again.
void MoveLegacyWork(const std::string& dataPath, std::uint64_t entries, bool twoBit) {
  const std::string legacy = LegacyPassFilePath(dataPath);
  if (!Exists(legacy) || Exists(PassFilePath(dataPath))) return;
  if (twoBit) {
    UndoLegacyTwoBitFinish(dataPath, entries);
    if (Exists(DetailsFilePath(dataPath))) RenameReplacing(DetailsFilePath(dataPath), WorkDetailsFilePath(dataPath));
  }
  if (Exists(dataPath)) RenameReplacing(dataPath, WorkFilePath(dataPath));
  RenameReplacing(legacy, PassFilePath(dataPath));
}

// A marker whose work has gone: the finish had begun. Each finish moves
// one work file first (the byte form's and the window's two-bit W, the
// pair's W + ".details"); once that one has gone, what the finish left
// undone is done (the files take their names; the marker goes), so that
// the next generation starts afresh and the finished files are checked at
// their first load. False when the work is all there (nothing was cut).
bool CompleteCutFinish(const std::string& dataPath, TTwoBitFinish finish, bool twoBit) {
  const std::string work = WorkFilePath(dataPath);
  const std::string details = WorkDetailsFilePath(dataPath);
  const bool pair = twoBit && finish == TTwoBitFinish::Pair;
  if (Exists(pair ? details : work)) return false;
  std::string ignored;
  if (twoBit && Exists(pair ? work : details)) Rename(pair ? work : details, dataPath, ignored);
  RemovePassMarker(dataPath, ignored);
  return true;
}

// The finished data that a generation replaces stay as D + ".BAK".
void KeepOldData(const std::string& dataPath) {
  if (Exists(dataPath)) MakeBackupCopy(dataPath, dataPath + ".BAK");
}

}  // namespace

std::string WorkFilePath(const std::string& dataPath) { return dataPath + ".work"; }

std::string PassFilePath(const std::string& dataPath) { return WorkFilePath(dataPath) + ".iter"; }

std::string WorkDetailsFilePath(const std::string& dataPath) { return WorkFilePath(dataPath) + ".details"; }

std::string DetailsFilePath(const std::string& dataPath) { return dataPath + ".details"; }

std::string LegacyPassFilePath(const std::string& dataPath) { return dataPath + ".iter"; }

bool EncodeWorkBytes(const std::vector<std::uint8_t>& values, const std::vector<std::uint8_t>& marks,
                     std::uint8_t flags, std::string& bytes) {
  bytes.assign(values.size(), '\0');
  if (values.empty() || marks.size() != values.size()) return false;
  bytes[0] = static_cast<char>(flags);
  for (std::size_t i = 1; i < values.size(); ++i) {
    const std::uint8_t v = values[i];
    if (v != GLOBAL_REGISTER_NO_DATA && v > kLongestWorkMate) return false;
    const std::uint8_t low = v == GLOBAL_REGISTER_NO_DATA ? kWorkUndecided : v;
    bytes[i] = static_cast<char>(low | (marks[i] != 0 ? kWorkLostMark : 0));
  }
  return true;
}

void DecodeWorkBytes(const std::string& bytes, std::vector<std::uint8_t>& values, std::vector<std::uint8_t>& marks) {
  values.assign(bytes.size(), 0);
  marks.assign(bytes.size(), 0);
  if (bytes.empty()) return;
  values[0] = static_cast<std::uint8_t>(bytes[0]);
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    const std::uint8_t low = b & 0x7F;
    values[i] = low == kWorkUndecided ? GLOBAL_REGISTER_NO_DATA : low;
    marks[i] = (b & kWorkLostMark) != 0 ? 1 : 0;
  }
}

bool SaveGenerationPass(const std::string& dataPath, int pass, const std::vector<std::uint8_t>& values,
                        const std::vector<std::uint8_t>& marks, std::uint8_t flags, std::string& error) {
  std::string bytes;
  if (!EncodeWorkBytes(values, marks, flags, bytes)) {
    error = "Error writing to file: " + WorkFilePath(dataPath);
    return false;
  }
  MakeParentFolder(dataPath);
  // The data first: until the pass number follows, a resume repeats this pass.
  if (!ReplaceWhole(WorkFilePath(dataPath), bytes, error)) return false;
  return ReplacePassNumber(dataPath, pass, error);
}

TSavedGeneration ReadSavedGeneration(const std::string& dataPath, std::uint64_t entries) {
  TSavedGeneration saved;
  MoveLegacyWork(dataPath, entries, false);
  if (!Exists(PassFilePath(dataPath)) || CompleteCutFinish(dataPath, TTwoBitFinish::PlainFile, false)) return saved;
  saved.m_State = TResumeState::Damaged;
  std::string bytes;
  if (!ReadWhole(WorkFilePath(dataPath), bytes) || bytes.size() != entries) return saved;
  saved.m_nPass = ReadPassNumber(dataPath);
  if (saved.m_nPass == 0) return saved;
  DecodeWorkBytes(bytes, saved.m_aValues, saved.m_aMarks);
  saved.m_State = TResumeState::Resumable;
  return saved;
}

bool FinishGenerationFiles(const TGlobalRegister& reg, const std::string& dataPath, std::string& error) {
  KeepOldData(dataPath);
  // The data file and its record (the old record goes first).
  if (!WritePlainDataFile(reg, dataPath, error)) {
    error = "Error writing to file: " + dataPath;
    return false;
  }
  return RemoveFile(WorkFilePath(dataPath), error) && RemovePassMarker(dataPath, error);
}

bool SaveTwoBitGenerationPass(const std::string& dataPath, int pass, const std::vector<std::uint8_t>& bits,
                              std::uint8_t flags, std::string& error) {
  if (bits.empty()) {
    error = "Error writing to file: " + WorkFilePath(dataPath);
    return false;
  }
  std::string bytes(reinterpret_cast<const char*>(bits.data()), bits.size());
  bytes[0] = static_cast<char>((bits[0] & ~3u) | (flags & 3u));
  MakeParentFolder(dataPath);
  if (!ReplaceWhole(WorkFilePath(dataPath), bytes, error)) return false;
  return ReplacePassNumber(dataPath, pass, error);
}

TSavedGeneration ReadSavedTwoBitGeneration(const std::string& dataPath, std::uint64_t entries, TTwoBitFinish finish) {
  TSavedGeneration saved;
  MoveLegacyWork(dataPath, entries, true);
  if (!Exists(PassFilePath(dataPath)) || CompleteCutFinish(dataPath, finish, true)) return saved;
  const std::string work = WorkFilePath(dataPath);
  saved.m_State = TResumeState::Damaged;
  std::string bytes;
  if (!ReadWhole(work, bytes) || bytes.size() != TGlobalRegister::BitArrayBytes(entries) || bytes.empty()) return saved;
  if (SizeOrZero(WorkDetailsFilePath(dataPath)) != entries) return saved;
  saved.m_nPass = ReadPassNumber(dataPath);
  if (saved.m_nPass == 0) return saved;
  saved.m_aValues.assign(bytes.begin(), bytes.end());
  saved.m_State = TResumeState::Resumable;
  return saved;
}

bool FinishTwoBitGenerationFiles(const std::string& dataPath, const std::string& letters, std::uint64_t entries,
                                 TTwoBitFinish finish, std::string& error) {
  const std::string work = WorkFilePath(dataPath);
  const std::string details = WorkDetailsFilePath(dataPath);
  TCheckRecord record{letters, finish == TTwoBitFinish::Pair ? TDataForm::TwoBit : TDataForm::Plain, entries, 0};
  if (!ChecksumOfFile(details, record.m_nChecksum)) {
    error = "Cannot read file: " + details;
    return false;
  }
  if (!RemoveCheckRecord(dataPath)) {
    error = "Cannot remove file: " + CheckRecordPath(dataPath);
    return false;
  }
  KeepOldData(dataPath);
  // The order is the one a cut finish is completed in (CompleteCutFinish).
  const bool renamed = finish == TTwoBitFinish::Pair
                           ? Rename(details, DetailsFilePath(dataPath), error) && Rename(work, dataPath, error)
                           : Rename(work, BitDataPath(dataPath), error) && Rename(details, dataPath, error);
  if (!renamed) return false;
  if (!WriteCheckRecord(dataPath, record)) {
    error = "Cannot write file: " + CheckRecordPath(dataPath);
    return false;
  }
  return RemovePassMarker(dataPath, error);
}
