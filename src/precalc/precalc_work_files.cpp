#include "precalc/precalc_work_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "board/position_type.h"
#include "platform/atomic_file.h"
#include "platform/regular_file.h"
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

// The pass number of the resume marker, 0 when it cannot be read.
int ReadPassNumber(const std::string& dataPath) {
  std::string number, why;
  constexpr std::uint64_t kLongest = 64;
  if (!ReadRegularFile(PassFilePath(dataPath), number, kLongest, why) || number.size() < kPassFileBytes) return 0;
  // The low 16 bits: pass numbers never reach beyond them.
  return static_cast<std::uint8_t>(number[0]) | static_cast<std::uint8_t>(number[1]) << 8;
}

// The record goes first: it lists the new save and the one whose work W
// still holds, so that W is vouched for before, during and after its
// replacement.
bool ReplaceWorkRecord(const std::string& dataPath, std::uint64_t entries, const TWorkCheck& save,
                       const TWorkCheck& onDisk, std::string& error) {
  TWorkRecord record{entries, {save}};
  if (onDisk.m_nPass != 0) record.m_aSaves.push_back(onDisk);
  return ReplaceWhole(WorkRecordPath(dataPath), WorkRecordText(record), error);
}

// Why the saved work of D cannot be taken up, as "it ..."; empty when it
// can: `bytes` then holds W, `pass` the marker's number and `match` the
// save of the record that W is. In the two-bit form the details file is
// checked too, and what a pass cut short wrote into it is cleared.
std::string CheckSavedWork(const std::string& dataPath, std::uint64_t entries, bool twoBit, std::string& bytes,
                           int& pass, TWorkCheck& match) {
  const std::uint64_t size = twoBit ? TGlobalRegister::BitArrayBytes(entries) : entries;
  std::string why;
  if (!ReadRegularFile(WorkFilePath(dataPath), bytes, size, why)) return why;
  if (bytes.size() != size || bytes.empty())
    return "it holds " + std::to_string(bytes.size()) + " bytes where the class has " + std::to_string(size);
  pass = ReadPassNumber(dataPath);
  if (pass == 0) return "its pass number " + PassFilePath(dataPath) + " cannot be read";
  const std::string recordPath = WorkRecordPath(dataPath);
  std::string what, text;
  constexpr std::uint64_t kLongestRecord = 4096;
  TWorkRecord record;
  if (KindOfPath(recordPath, what) == TPathKind::Missing) return "it has no check record";
  if (!ReadRegularFile(recordPath, text, kLongestRecord, why) || !ParseWorkRecord(text, record) ||
      record.m_nEntries != entries)
    return "its check record " + recordPath + " is damaged";
  const std::uint64_t work = ChecksumOfBytes(bytes.data(), bytes.size());
  int fd = -1;
  std::uint64_t details = 0, strays = 0;
  if (twoBit) {
    const std::string detailsPath = WorkDetailsFilePath(dataPath);
    fd = OpenRegularFile(detailsPath, true, why);
    if (fd < 0) return "its details file " + detailsPath + " cannot be read: " + why;
    struct stat info {};
    const bool read = ::fstat(fd, &info) == 0 && static_cast<std::uint64_t>(info.st_size) == entries &&
                      SavedDetailsChecksum(fd, bytes, entries, details, strays);
    if (!read) {
      ::close(fd);
      return "its details file " + detailsPath + " does not hold the values of the class";
    }
  }
  bool found = false;
  for (const TWorkCheck& save : record.m_aSaves) {
    // The marker names this save, or the one before it when the save was
    // cut short between its work and its pass number.
    if (save.m_nWork != work || (pass != save.m_nPass && pass + 1 != save.m_nPass)) continue;
    if (twoBit && (!save.m_bHasDetails || save.m_nDetails != details)) continue;
    match = save;
    found = true;
    break;
  }
  std::string result;
  if (!found)
    result = "it is not what its check record says was saved";
  else if (twoBit && strays != 0 && !ClearStrayDetails(fd, bytes, entries))
    result = "its details file " + WorkDetailsFilePath(dataPath) + " cannot be written";
  if (fd >= 0) ::close(fd);
  return result;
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
  RemoveFile(WorkRecordPath(dataPath), ignored);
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

std::string WorkRecordPath(const std::string& dataPath) { return CheckRecordPath(WorkFilePath(dataPath)); }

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
                        const std::vector<std::uint8_t>& marks, std::uint8_t flags, TWorkCheck& onDisk,
                        std::string& error) {
  std::string bytes;
  if (!EncodeWorkBytes(values, marks, flags, bytes)) {
    error = "Error writing to file: " + WorkFilePath(dataPath);
    return false;
  }
  MakeParentFolder(dataPath);
  const TWorkCheck save{pass, ChecksumOfBytes(bytes.data(), bytes.size()), false, 0};
  // The data after the record: until the pass number follows, a resume
  // repeats this pass.
  if (!ReplaceWorkRecord(dataPath, bytes.size(), save, onDisk, error) ||
      !ReplaceWhole(WorkFilePath(dataPath), bytes, error) || !ReplacePassNumber(dataPath, pass, error))
    return false;
  onDisk = save;
  return true;
}

TSavedGeneration ReadSavedGeneration(const std::string& dataPath, std::uint64_t entries) {
  TSavedGeneration saved;
  MoveLegacyWork(dataPath, entries, false);
  if (!Exists(PassFilePath(dataPath)) || CompleteCutFinish(dataPath, TTwoBitFinish::PlainFile, false)) return saved;
  std::string bytes;
  saved.m_sWhy = CheckSavedWork(dataPath, entries, false, bytes, saved.m_nPass, saved.m_Check);
  if (!saved.m_sWhy.empty()) {
    saved.m_State = TResumeState::Damaged;
    return saved;
  }
  DecodeWorkBytes(bytes, saved.m_aValues, saved.m_aMarks);
  saved.m_State = TResumeState::Resumable;
  return saved;
}

bool SetSavedWorkAside(const std::string& dataPath, std::string& aside, std::string& error) {
  // The marker first: once it has gone, nothing is taken up from the rest.
  const std::string files[] = {PassFilePath(dataPath), WorkFilePath(dataPath), WorkDetailsFilePath(dataPath),
                               WorkRecordPath(dataPath)};
  constexpr int kMostTries = 1000;
  for (int n = 1; n <= kMostTries; ++n) {
    const std::string ending = ".damaged" + (n == 1 ? std::string() : std::to_string(n));
    bool free = true;
    for (const std::string& file : files) free = free && !Exists(file + ending);
    if (!free) continue;
    for (const std::string& file : files) {
      struct stat info {};
      if (::lstat(file.c_str(), &info) != 0) continue;
      if (!RenameReplacing(file, file + ending)) {
        error = "Cannot rename file: " + file;
        return false;
      }
    }
    aside = WorkFilePath(dataPath) + ending;
    return true;
  }
  error = "Cannot rename file: " + WorkFilePath(dataPath);
  return false;
}

bool FinishGenerationFiles(const TGlobalRegister& reg, const std::string& dataPath, const TDataCopies& wanted,
                           std::string& error, std::string& copyError) {
  // A name that cannot take the data fails the finish before anything moves.
  if (!NotRegularFileReason(dataPath).empty()) {
    error = "Error writing to file: " + dataPath;
    return false;
  }
  TDataCopies aside;
  if (!SetDataCopiesAside(dataPath, reg.m_nPosType, aside, error)) return false;
  KeepOldData(dataPath);
  // The data file and its record (the old record goes first).
  if (!WritePlainDataFile(reg, dataPath, error)) {
    error = "Error writing to file: " + dataPath;
    return false;
  }
  WriteDataCopies(reg, dataPath, aside.With(wanted), copyError);
  return RemoveFile(WorkFilePath(dataPath), error) && RemoveFile(WorkRecordPath(dataPath), error) &&
         RemovePassMarker(dataPath, error);
}

bool SaveTwoBitGenerationPass(const std::string& dataPath, int pass, const std::vector<std::uint8_t>& bits,
                              std::uint8_t flags, std::uint64_t entries, TWorkCheck& onDisk, std::string& error) {
  if (bits.empty()) {
    error = "Error writing to file: " + WorkFilePath(dataPath);
    return false;
  }
  std::string bytes(reinterpret_cast<const char*>(bits.data()), bits.size());
  bytes[0] = static_cast<char>((bits[0] & ~3u) | (flags & 3u));
  MakeParentFolder(dataPath);
  const std::string detailsPath = WorkDetailsFilePath(dataPath);
  std::string why;
  const int fd = OpenRegularFile(detailsPath, false, why);
  TWorkCheck save{pass, ChecksumOfBytes(bytes.data(), bytes.size()), true, 0};
  std::uint64_t strays = 0;
  const bool summed = fd >= 0 && SavedDetailsChecksum(fd, bytes, entries, save.m_nDetails, strays);
  if (fd >= 0) ::close(fd);
  if (!summed) {
    error = "Cannot read file: " + detailsPath;
    return false;
  }
  if (!ReplaceWorkRecord(dataPath, entries, save, onDisk, error) ||
      !ReplaceWhole(WorkFilePath(dataPath), bytes, error) || !ReplacePassNumber(dataPath, pass, error))
    return false;
  onDisk = save;
  return true;
}

TSavedGeneration ReadSavedTwoBitGeneration(const std::string& dataPath, std::uint64_t entries, TTwoBitFinish finish) {
  TSavedGeneration saved;
  MoveLegacyWork(dataPath, entries, true);
  if (!Exists(PassFilePath(dataPath)) || CompleteCutFinish(dataPath, finish, true)) return saved;
  std::string bytes;
  saved.m_sWhy = CheckSavedWork(dataPath, entries, true, bytes, saved.m_nPass, saved.m_Check);
  if (!saved.m_sWhy.empty()) {
    saved.m_State = TResumeState::Damaged;
    return saved;
  }
  saved.m_aValues.assign(bytes.begin(), bytes.end());
  saved.m_State = TResumeState::Resumable;
  return saved;
}

bool FinishTwoBitGenerationFiles(const std::string& dataPath, const std::string& letters, std::uint64_t entries,
                                 TTwoBitFinish finish, const TDataCopies& wanted, std::string& error,
                                 std::string& copyError) {
  const std::string work = WorkFilePath(dataPath);
  const std::string details = WorkDetailsFilePath(dataPath);
  const bool pair = finish == TTwoBitFinish::Pair;
  TCheckRecord record{letters, pair ? TDataForm::TwoBit : TDataForm::Plain, entries, 0};
  if (!ChecksumOfFile(details, record.m_nChecksum)) {
    error = "Cannot read file: " + details;
    return false;
  }
  if (!NotRegularFileReason(dataPath).empty()) {
    error = "Cannot rename file: " + (pair ? work : details);
    return false;
  }
  const std::uint64_t code = PosTypeFromLetters(letters);
  TDataCopies aside;
  if (!SetDataCopiesAside(dataPath, code, aside, error)) return false;
  if (!RemoveCheckRecord(dataPath)) {
    error = "Cannot remove file: " + CheckRecordPath(dataPath);
    return false;
  }
  KeepOldData(dataPath);
  // The order is the one a cut finish is completed in (CompleteCutFinish).
  const bool renamed = pair ? Rename(details, DetailsFilePath(dataPath), error) && Rename(work, dataPath, error)
                            : Rename(work, BitDataPath(dataPath), error) && Rename(details, dataPath, error);
  if (!renamed) return false;
  if (!WriteCheckRecord(dataPath, record)) {
    error = "Cannot write file: " + CheckRecordPath(dataPath);
    return false;
  }
  if (const TDataCopies copies = aside.With(wanted); copies.Any()) {
    // The copies from the values as they now lie on the disk.
    const std::string values = pair ? DetailsFilePath(dataPath) : dataPath;
    const std::unique_ptr<TGlobalRegister> onDisk = LoadPlainDataFile(values, code, true, copyError);
    if (onDisk != nullptr) WriteDataCopies(*onDisk, dataPath, copies, copyError);
  }
  return RemoveFile(WorkRecordPath(dataPath), error) && RemovePassMarker(dataPath, error);
}
