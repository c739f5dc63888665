#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/file_rename.h"

namespace {

constexpr const char* TEMP_INFIX = ".tmp";
constexpr std::size_t RANDOM_SUFFIX_LENGTH = 6;  // mkstemp's XXXXXX
constexpr std::size_t COPY_CHUNK = 1 << 20;
constexpr int CREATE_ATTEMPTS = 16;
// The kernel's own limit on the links followed in one path.
constexpr int MAX_LINK_HOPS = 40;
constexpr mode_t PERMISSION_BITS = 07777;

std::atomic<TFileStepHook> g_pFileStepHook{nullptr};

std::string FolderOf(const std::string& path) {
  const std::filesystem::path target(path);
  return target.has_parent_path() ? target.parent_path().string() : std::string(".");
}

std::string TempPrefixOf(const std::string& path) {
  return "." + std::filesystem::path(path).filename().string() + TEMP_INFIX;
}

// The file a path names, through its symbolic links: a save replaces the
// file the link points to and leaves the link in place. A link to a missing
// file names that file; a loop of links gives the path unchanged.
std::string FollowLinks(const std::string& path) {
  std::filesystem::path current(path);
  for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
    struct stat info;
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current.string();
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
    const ssize_t length = readlink(current.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return current.string();
    const std::filesystem::path next(std::string(target.data(), static_cast<std::size_t>(length)));
    current = next.is_absolute() || !current.has_parent_path() ? next : current.parent_path() / next;
  }
  return path;
}

// A new file takes the owner, group and permission bits of the file it
// replaces (a private file stays private); without one, those of any new
// file. An owner or group this process may not give is left as it is.
void TakeAttributesOf(int fd, const std::string& target) {
  struct stat info;
  if (stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    // Owner before mode: a change of owner clears the set-id bits.
    [[maybe_unused]] const bool taken =
        fchown(fd, info.st_uid, info.st_gid) == 0 || fchown(fd, static_cast<uid_t>(-1), info.st_gid) == 0;
    fchmod(fd, info.st_mode & PERMISSION_BITS);
    return;
  }
  // mkstemp makes the file private; give it the usual permissions of a new file.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) return false;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A rename is only on the disk once the folder's entry is: flushed after it.
void SyncFolder(const std::string& path) {
  const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool CopyFileContents(const std::string& from, TTempFileBeside& to) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  std::vector<char> buffer(COPY_CHUNK);
  bool ok = true;
  for (;;) {
    const ssize_t got = read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    if (!to.Write(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
      ok = false;
      break;
    }
  }
  close(in);
  return ok;
}

// The name has the pattern of a temporary file of `prefix`.
bool IsTempNameOf(const std::string& name, const std::string& prefix) {
  return name.size() == prefix.size() + RANDOM_SUFFIX_LENGTH && name.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void SetFileStepHook(TFileStepHook hook) { g_pFileStepHook.store(hook, std::memory_order_release); }

void ReportFileStep(TFileStep step, const std::string& path) {
  if (TFileStepHook hook = g_pFileStepHook.load(std::memory_order_acquire)) hook(step, path);
}

TTempFileBeside::TTempFileBeside(const std::string& target) : m_sTarget(FollowLinks(target)) {
  const std::string pattern = FolderOf(m_sTarget) + "/" + TempPrefixOf(m_sTarget) + "XXXXXX";
  for (int attempt = 0; attempt < CREATE_ATTEMPTS; ++attempt) {
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    ReportFileStep(TFileStep::CreateTemp, pattern);
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return;
    // Locked for as long as it is written; the cleaner of stale files may
    // have taken the name in the moment before the lock: then again.
    struct stat info;
    if (flock(fd, LOCK_EX) != 0 || fstat(fd, &info) != 0 || info.st_nlink == 0) {
      close(fd);
      continue;
    }
    TakeAttributesOf(fd, m_sTarget);
    m_iFd = fd;
    m_sPath.assign(name.data());
    return;
  }
}

TTempFileBeside::~TTempFileBeside() {
  if (m_iFd < 0) return;
  if (!m_bNamed) {
    ReportFileStep(TFileStep::Remove, m_sPath);
    unlink(m_sPath.c_str());
  }
  close(m_iFd);
}

bool TTempFileBeside::Write(std::string_view data) {
  if (m_iFd < 0) return false;
  ReportFileStep(TFileStep::Write, m_sPath);
  return WriteAll(m_iFd, data);
}

bool TTempFileBeside::Sync() {
  if (m_iFd < 0) return false;
  ReportFileStep(TFileStep::Sync, m_sPath);
  if (fsync(m_iFd) != 0) return false;
  // Some file systems (NFS) report a lost write only when a descriptor
  // closes: a duplicate is closed to hear it, the original keeps the lock.
  const int duplicate = dup(m_iFd);
  return duplicate >= 0 && close(duplicate) == 0;
}

bool TTempFileBeside::ReplaceTarget() {
  if (m_iFd < 0 || m_bNamed) return false;
  ReportFileStep(TFileStep::Rename, m_sTarget);
  if (rename(m_sPath.c_str(), m_sTarget.c_str()) != 0) return false;
  m_bNamed = true;
  SyncFolder(m_sTarget);
  return true;
}

int TTempFileBeside::MoveToNewName(const std::string& name) {
  if (m_iFd < 0 || m_bNamed) return EBADF;
  ReportFileStep(TFileStep::Rename, name);
  const int error = RenameNoReplace(m_sPath, name);
  if (error == 0) {
    m_bNamed = true;
    SyncFolder(name);
  }
  return error;
}

std::string TTempFileBeside::Detach() {
  m_bNamed = true;
  return m_sPath;
}

bool WriteTempFileBeside(const std::string& path, std::string_view data, std::string& tempPath) {
  TTempFileBeside temp(path);
  if (!temp.Write(data) || !temp.Sync()) return false;
  tempPath = temp.Detach();
  return true;
}

bool WriteFileReplacing(const std::string& path, std::string_view data) {
  TTempFileBeside temp(path);
  return temp.Write(data) && temp.Sync() && temp.ReplaceTarget();
}

bool RenameReplacing(const std::string& from, const std::string& to) {
  ReportFileStep(TFileStep::Rename, to);
  if (rename(from.c_str(), to.c_str()) != 0) return false;
  SyncFolder(to);
  return true;
}

bool MakeBackupCopy(const std::string& path, const std::string& backup) {
  ReportFileStep(TFileStep::Remove, backup);
  if (unlink(backup.c_str()) != 0 && errno != ENOENT) return false;
  ReportFileStep(TFileStep::Link, backup);
  // Through a symbolic link to the file itself: a second name of the link
  // would show the new file once the save went through it.
  if (linkat(AT_FDCWD, path.c_str(), AT_FDCWD, backup.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  // No hard links here (or the name reappeared): a copy, written beside the
  // backup and renamed over it.
  TTempFileBeside copy(backup);
  return copy.IsOpen() && CopyFileContents(path, copy) && copy.Sync() && copy.ReplaceTarget();
}

bool ReplaceFileKeepingBackup(const std::string& path, std::string_view data, const std::string& backup) {
  TTempFileBeside temp(path);
  if (!temp.Write(data) || !temp.Sync()) return false;
  // A backup that cannot be made (its name is a folder, say) does not stop
  // the save: the old file stays under its name until the new one is whole.
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) MakeBackupCopy(path, backup);
  return temp.ReplaceTarget();
}

void IgnoreFileSizeSignal() { signal(SIGXFSZ, SIG_IGN); }

int RemoveStaleTempFiles(const std::string& path) {
  const std::string target = FollowLinks(path);
  const std::string folder = FolderOf(target);
  const std::string prefix = TempPrefixOf(target);
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) return 0;
  std::vector<std::string> candidates;
  while (const dirent* entry = readdir(directory))
    if (IsTempNameOf(entry->d_name, prefix)) candidates.emplace_back(folder + "/" + entry->d_name);
  closedir(directory);
  int removed = 0;
  for (const std::string& candidate : candidates) {
    const int fd = open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    // A writer that still lives holds the lock.
    struct stat opened, named;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        lstat(candidate.c_str(), &named) == 0 && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev) {
      ReportFileStep(TFileStep::Remove, candidate);
      if (unlink(candidate.c_str()) == 0) ++removed;
    }
    close(fd);
  }
  return removed;
}
