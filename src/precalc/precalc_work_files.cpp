#include "precalc/precalc_work_files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/atomic_file.h"
#include "precalc/precalc_files.h"

namespace {

constexpr std::uint8_t kWorkUndecided = 127;
constexpr std::uint8_t kWorkLostMark = 128;
constexpr std::uint8_t kLongestWorkMate = 126;
constexpr std::size_t kPassFileBytes = 4;

// Replaces a file in one step, telling apart a file that cannot be made
// from one that cannot be written.
bool ReplaceWhole(const std::string& path, const std::string& bytes, const std::string& backup, std::string& error) {
  TTempFileBeside temp(path);
  if (!temp.IsOpen()) {
    error = "Cannot open file to write: " + path;
    return false;
  }
  if (!temp.Write(bytes) || !temp.Sync()) {
    error = "Error writing to file: " + path;
    return false;
  }
  std::error_code ec;
  if (!backup.empty() && std::filesystem::is_regular_file(path, ec)) MakeBackupCopy(path, backup);
  if (!temp.ReplaceTarget()) {
    error = "Error writing to file: " + path;
    return false;
  }
  return true;
}

bool ReplacePassNumber(const std::string& dataPath, int pass, std::string& error) {
  const auto u = static_cast<std::uint32_t>(pass);
  const std::string number{static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                           static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
  return ReplaceWhole(PassFilePath(dataPath), number, "", error);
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

// A finish cut short between its renames: the details file back under its
// name, then the marks under D. Each step is one rename, so this can be
// cut short and done again.
void UndoCutTwoBitFinish(const std::string& dataPath, std::uint64_t entries) {
  const std::string details = DetailsFilePath(dataPath);
  const std::string bits = BitDataPath(dataPath);
  if (!Exists(bits) || SizeOrZero(bits) != TGlobalRegister::BitArrayBytes(entries)) return;
  if (!Exists(details) && SizeOrZero(dataPath) == entries) RenameReplacing(dataPath, details);
  if (!Exists(dataPath)) RenameReplacing(bits, dataPath);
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

}  // namespace

std::string PassFilePath(const std::string& dataPath) { return dataPath + ".iter"; }

std::string DetailsFilePath(const std::string& dataPath) { return dataPath + ".details"; }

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
    error = "Error writing to file: " + dataPath;
    return false;
  }
  MakeParentFolder(dataPath);
  // The data first: until the pass number follows, a resume repeats this pass.
  if (!ReplaceWhole(dataPath, bytes, dataPath + ".BAK", error)) return false;
  return ReplacePassNumber(dataPath, pass, error);
}

TSavedGeneration ReadSavedGeneration(const std::string& dataPath, std::uint64_t entries) {
  TSavedGeneration saved;
  std::error_code ec;
  if (!std::filesystem::exists(PassFilePath(dataPath), ec)) return saved;
  saved.m_State = TResumeState::Damaged;
  std::string bytes;
  if (!ReadWhole(dataPath, bytes) || bytes.size() != entries) return saved;
  saved.m_nPass = ReadPassNumber(dataPath);
  if (saved.m_nPass == 0) return saved;
  DecodeWorkBytes(bytes, saved.m_aValues, saved.m_aMarks);
  saved.m_State = TResumeState::Resumable;
  return saved;
}

namespace {

// The pass marker goes last: without it the data count as finished.
bool RemovePassMarker(const std::string& dataPath, std::string& error) {
  const std::string marker = PassFilePath(dataPath);
  ReportFileStep(TFileStep::Remove, marker);
  if (std::remove(marker.c_str()) != 0 && errno != ENOENT) {
    error = "Cannot remove file: " + marker;
    return false;
  }
  return true;
}

}  // namespace

bool FinishGenerationFiles(const TGlobalRegister& reg, const std::string& dataPath, std::string& error) {
  if (!WritePlainDataFile(reg, dataPath, error)) {
    error = "Error writing to file: " + dataPath;
    return false;
  }
  return RemovePassMarker(dataPath, error);
}

bool SaveTwoBitGenerationPass(const std::string& dataPath, int pass, const std::vector<std::uint8_t>& bits,
                              std::uint8_t flags, std::string& error) {
  if (bits.empty()) {
    error = "Error writing to file: " + dataPath;
    return false;
  }
  std::string bytes(reinterpret_cast<const char*>(bits.data()), bits.size());
  bytes[0] = static_cast<char>((bits[0] & ~3u) | (flags & 3u));
  MakeParentFolder(dataPath);
  if (!ReplaceWhole(dataPath, bytes, dataPath + ".BAK", error)) return false;
  return ReplacePassNumber(dataPath, pass, error);
}

TSavedGeneration ReadSavedTwoBitGeneration(const std::string& dataPath, std::uint64_t entries) {
  TSavedGeneration saved;
  if (!Exists(PassFilePath(dataPath))) return saved;
  saved.m_State = TResumeState::Damaged;
  UndoCutTwoBitFinish(dataPath, entries);
  std::string bytes;
  if (!ReadWhole(dataPath, bytes) || bytes.size() != TGlobalRegister::BitArrayBytes(entries) || bytes.empty())
    return saved;
  if (SizeOrZero(DetailsFilePath(dataPath)) != entries) return saved;
  saved.m_nPass = ReadPassNumber(dataPath);
  if (saved.m_nPass == 0) return saved;
  saved.m_aValues.assign(bytes.begin(), bytes.end());
  saved.m_State = TResumeState::Resumable;
  return saved;
}

bool FinishTwoBitGenerationFiles(const std::string& dataPath, std::string& error) {
  const std::string details = DetailsFilePath(dataPath);
  if (!RenameReplacing(dataPath, BitDataPath(dataPath))) {
    error = "Cannot rename file: " + dataPath;
    return false;
  }
  if (!RenameReplacing(details, dataPath)) {
    error = "Cannot rename file: " + details;
    return false;
  }
  return RemovePassMarker(dataPath, error);
}
