/*
 * Opens and reads files only when they are regular ones, and otherwise gives a reason worded to
 * follow the file's name. A path is first classified by stat, then opened without blocking, and
 * the open descriptor is checked again before it is handed out. The stream and whole-file readers
 * both build on that descriptor, so they share its checks and its reasons.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

std::string WhatIs(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "no regular file";
}

std::string NotRegular(const std::string& what) { return "it is " + what + ", not a regular file"; }

}  // namespace

TPathKind KindOfPath(const std::string& path, std::string& what) {
  struct stat info {};
  what.clear();
  // Any stat failure counts as missing, not just an absent name: a link whose target is gone gives
  // the same answer. Links are followed, so a link to a regular file is regular.
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return TPathKind::Missing;
  if (S_ISREG(info.st_mode)) return TPathKind::Regular;
  what = WhatIs(info.st_mode);
  return TPathKind::Other;
}

bool PathHoldsSomething(const std::string& path) {
  std::string what;
  return KindOfPath(path, what) != TPathKind::Missing;
}

std::string NotRegularFileReason(const std::string& path) {
  std::string what;
  return KindOfPath(path, what) == TPathKind::Other ? NotRegular(what) : std::string();
}

int OpenRegularFile(const std::string& path, bool update, std::string& why) {
  std::string what;
  switch (KindOfPath(path, what)) {
    case TPathKind::Missing:
      why = "it does not exist";
      return -1;
    case TPathKind::Other:
      why = NotRegular(what);
      return -1;
    case TPathKind::Regular:
      break;
  }
  // Without waiting, in case a FIFO took the name since the check.
  const int fd = ::open(path.c_str(), (update ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    why = "it cannot be opened";
    return -1;
  }
  struct stat info {};
  // The name may lead to something else by now, so the type is taken from the descriptor, which
  // can no longer change its file.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = NotRegular(WhatIs(info.st_mode));
    ::close(fd);
    return -1;
  }
  // A regular file reads alike either way; the flag goes for the stdio
  // streams made of it.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    why = "it cannot be opened";
    ::close(fd);
    return -1;
  }
  return fd;
}

std::FILE* OpenRegularFileStream(const std::string& path, bool update, std::string& why) {
  const int fd = OpenRegularFile(path, update, why);
  if (fd < 0) return nullptr;
  // On success the stream owns the descriptor and fclose closes it; on failure it still has to be
  // closed here.
  std::FILE* file = ::fdopen(fd, update ? "rb+" : "rb");
  if (file == nullptr) {
    why = "it cannot be opened";
    ::close(fd);
  }
  return file;
}

// After a failure the buffer may hold partial or zero-filled data, so it counts only when the
// result is true.
bool ReadRegularFile(const std::string& path, std::string& bytes, std::uint64_t limit, std::string& why) {
  const int fd = OpenRegularFile(path, false, why);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0;
  if (ok && static_cast<std::uint64_t>(info.st_size) > limit) {
    why = "it is longer than " + std::to_string(limit) + " bytes";
    ::close(fd);
    return false;
  }
  // The size read first; a file that grows meanwhile is read to its end
  // up to the limit.
  std::string longer;
  bytes.assign(ok ? static_cast<std::size_t>(info.st_size) : 0, '\0');
  std::size_t got = 0;
  while (ok) {
    if (got == bytes.size()) {
      // A full buffer at the limit does not show whether the file ends there. With limit 10 and 10
      // bytes read, a one-byte probe returning 0 means it fits, and 1 means it is too long.
      if (bytes.size() >= limit) {
        char more = 0;
        const ssize_t extra = ::read(fd, &more, 1);
        if (extra < 0 && errno == EINTR) continue;
        ok = extra == 0;
        if (extra > 0) longer = "it is longer than " + std::to_string(limit) + " bytes";
        break;
      }
      // Growth stops at the limit: 100 bytes read under a limit of 1000 make room for 1000, and
      // the next read returns 0 if the file has ended.
      bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit, bytes.size() + 4096)));
    }
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (!ok) {
    why = longer.empty() ? "it cannot be read" : longer;
    return false;
  }
  // Drops the unused tail left by the last growth or by a file that shrank after its size was
  // taken.
  bytes.resize(got);
  return true;
}
