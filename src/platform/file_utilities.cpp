/*
 * Reads, backs up, renames and rewrites whole files. The routines that write new content fill a
 * temporary file beside the target first and give it its final name last, so a reader finds no
 * half-written file under that name. Moves to a backup name go through RenameNoReplace, which
 * makes the final decision whether a name is free; the existence tests before it only save useless
 * tries. Failures come back as false, -1 or an errno value.
 */
#include "platform/file_utilities.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "platform/atomic_file.h"
#include "platform/critical_section.h"
#include "platform/file_rename.h"
#include "platform/memory_status.h"
#include "platform/ticks.h"

namespace {

constexpr std::size_t READ_PADDING = 16;
constexpr std::uint32_t RETRY_STEP_MS = 100;
constexpr std::size_t WIDEN_READ_CHUNK = 0x1000000;  // 16 MiB in, 32 MiB out
constexpr int MAX_BACKUP_NUMBER = 100000;
constexpr const char* TEMP_PROBLEM_FOLDER = "tmp";

// An open file descriptor, closed on every path out.
class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd) : m_iFd(fd) {}
  ~TFileDescriptor() { Close(); }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  int Get() const { return m_iFd; }
  bool Valid() const { return m_iFd >= 0; }
  bool Close() {
    if (m_iFd < 0) return true;
    const bool ok = close(m_iFd) == 0;
    // Cleared even when close failed, so the destructor doesn't close the number again after
    // another open may have received it.
    m_iFd = -1;
    return ok;
  }

 private:
  int m_iFd;
};

// Repeats read because one call may deliver less than asked. End of file is a success with `got`
// below `size`, so the caller must compare the two; false means a real read error, with `got`
// holding what arrived before it.
bool ReadFully(int fd, std::uint8_t* data, std::size_t size, std::size_t& got) {
  got = 0;
  while (got < size) {
    const ssize_t n = read(fd, data + got, size - got);
    if (n < 0) {
      // A signal interrupted the call before any byte came; the same read is simply repeated.
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Moves the file to the first free name among base, base1, base2, ...; a
// name that appears meanwhile is never overwritten, the next one is tried.
bool MoveToFreeNumberedName(const std::string& path, const std::string& base) {
  for (int n = 0; n <= MAX_BACKUP_NUMBER; ++n) {
    const std::string name = n == 0 ? base : base + std::to_string(n);
    // A directory passes this test as free, but the rename then reports EEXIST and the loop goes
    // on to the next number.
    if (IsExistingFile(name)) continue;
    const int error = RenameNoReplace(path, name);
    if (error == 0) return true;
    // Another number would not cure any other error, such as a missing permission, so the search
    // ends here.
    if (error != EEXIST) return false;
  }
  return false;
}

// Drops a CR only when an LF follows it: "a\r\nb" becomes "a\nb", while a lone CR, also one at the
// very end, stays.
std::string WithLfLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out.push_back(text[i]);
  return out;
}

}  // namespace

std::int64_t GetFileSize64(const std::string& path) {
  TFileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.Valid()) return -1;
  struct stat info;
  // Opening a directory for reading succeeds on Linux, so it has to be sorted out here.
  if (fstat(file.Get(), &info) != 0 || S_ISDIR(info.st_mode)) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

int IsExistingFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) ? 1 : 0;
}

bool CreateEmptyFile(const std::string& path) {
  // O_EXCL makes the check and the creation one step: of two callers with the same name only one
  // succeeds.
  TFileDescriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  return file.Valid() && file.Close();
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& buffer, std::size_t& size) {
  TFileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.Valid()) return false;
  struct stat info;
  if (fstat(file.Get(), &info) != 0 || S_ISDIR(info.st_mode) || info.st_size <= 0) return false;
  const auto fileSize = static_cast<std::size_t>(info.st_size);
  try {
    // For a file of 100 bytes a buffer below 116 is refilled with zeros. A larger one is reused
    // without clearing, so the bytes past the file's size keep their earlier content.
    if (buffer.size() < fileSize + READ_PADDING) buffer.assign(fileSize + READ_PADDING, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  size = fileSize;
  std::size_t got = 0;
  // A file that shrank after its size was taken ends early and counts as a failure; `size` and the
  // buffer are changed by then.
  return ReadFully(file.Get(), buffer.data(), fileSize, got) && got == fileSize;
}

bool IsDirectoryCached(const std::string& path) {
  static TCriticalSection section(4000);
  static std::map<std::string, bool> known;
  {
    std::lock_guard lock(section);
    const auto it = known.find(path);
    if (it != known.end()) return it->second;
  }
  // Two threads may both miss and ask for the same path; each then stores its own result. A "no"
  // is remembered just like a "yes", so a folder created later is still reported as absent.
  const bool result = IsDirectory(path);  // the disk is asked outside the lock
  std::lock_guard lock(section);
  known[path] = result;
  return result;
}

std::uint64_t GetTotalPhysicalMemory() { return GetPhysicalMemoryBytes(); }

bool BackupFile(const std::string& path, bool deleteOld) {
  if (!IsExistingFile(path)) return false;
  const std::string backup = path + ".BAK";
  if (deleteOld && IsExistingFile(backup)) unlink(backup.c_str());
  return MoveToFreeNumberedName(path, backup);
}

bool BackupFileW(const std::string& path) { return BackupFile(path, true); }

int RenameWithRetry(const std::string& from, const std::string& to, int retries) {
  int result = RenameNoReplace(from, to);
  for (int i = 0; result != 0 && i < retries; ++i) {
    // The first wait is 0 ms. With retries = 3 the waits are 0, 100 and 200 ms, which makes four
    // tries in all. Every error is retried, EEXIST included.
    SleepMilliseconds(static_cast<std::uint32_t>(i) * RETRY_STEP_MS);
    result = RenameNoReplace(from, to);
  }
  return result;
}

int RotateRegressionLog() { return RenameWithRetry("RegressionTest.log", "RegressionTest.log.BAK", 3); }

bool WidenByteFileToWords(const std::string& path, const std::string& backupPath) {
  // Step 1: a file under the backup name moves aside.
  if (IsExistingFile(backupPath)) MoveToFreeNumberedName(backupPath, backupPath + ".BAK");
  // Step 2: the old file gets the backup name as a second name; under its
  // own name it stays until the new file replaces it in one step.
  if (!IsExistingFile(path) || !MakeBackupCopy(path, backupPath)) return false;
  // Defined only after the backup name was made, so it removes the name this call created and not
  // one found there before.
  const auto fail = [&] {
    unlink(backupPath.c_str());
    return false;
  };
  // Step 3: open the old file for reading
  TFileDescriptor input(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!input.Valid()) return fail();
  // Steps 4 to 6: widen every byte to a little-endian word, written beside the path; the new file takes the old
  // one's name only when complete.
  std::unique_ptr<std::uint8_t[]> in(new (std::nothrow) std::uint8_t[WIDEN_READ_CHUNK]);
  // Each byte becomes two, so the output chunk needs twice the input's size.
  std::unique_ptr<std::uint8_t[]> out(new (std::nothrow) std::uint8_t[2 * WIDEN_READ_CHUNK]);
  TTempFileBeside output(path);
  if (!in || !out || !output.IsOpen()) return fail();
  bool ok = true;
  while (ok) {
    std::size_t got = 0;
    if (!ReadFully(input.Get(), in.get(), WIDEN_READ_CHUNK, got)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    for (std::size_t i = 0; i < got; ++i) {
      // Low byte first: 0x41 becomes 41 00, which reads as the same number in 16 bits.
      out[2 * i] = in[i];
      out[2 * i + 1] = 0;
    }
    ok = output.Write(std::string_view(reinterpret_cast<const char*>(out.get()), 2 * got));
  }
  input.Close();
  // The order counts: the data is synced before the new file takes the name, and a failed step
  // keeps the old file in place.
  if (ok && output.Sync() && output.ReplaceTarget()) return true;
  return fail();
}

bool WriteTempProblemFile(std::string& prefix, const std::string* text, bool compatibility,
                          const std::string& baseDirectory) {
  const std::string folder =
      baseDirectory.empty() ? std::string(TEMP_PROBLEM_FOLDER) : baseDirectory + "/" + TEMP_PROBLEM_FOLDER;
  if (!IsDirectory(folder)) mkdir(folder.c_str(), 0777);  // a failure shows at the write
  // The text gets its heading and LF line ends in memory; a null text gives an empty file.
  const std::string content = text ? "UTF-8\n\n" + WithLfLineEnds(*text) : std::string();
  const std::string base = folder + "/" + prefix;
  // The "1.cp" here only tells where the temporary file belongs; the loop below picks the final
  // name and extension.
  TTempFileBeside temp(base + "1.cp");
  if (!temp.Write(content) || !temp.Sync()) return false;
  for (int n = 1; n <= MAX_BACKUP_NUMBER; ++n) {
    // With prefix "a", no base directory and "tmp/a1.cp" taken, the file becomes "tmp/a2.cp". Only
    // names with the same extension compete, so "tmp/a1.cpx" does not block "tmp/a1.cp".
    std::string name = base + std::to_string(n) + (compatibility ? ".cpx" : ".cp");
    if (IsExistingFile(name)) continue;
    const int error = temp.MoveToNewName(name);
    if (error == EEXIST) continue;  // taken meanwhile by another instance
    if (error != 0) break;
    // Changed only on success; after a failure the caller still has its own prefix.
    prefix = std::move(name);
    return true;
  }
  return false;
}

bool SaveFileWithBackup(const std::string& path, const std::string& data) {
  RemoveStaleTempFiles(path);
  return ReplaceFileKeepingBackup(path, data, path + ".BAK");
}
