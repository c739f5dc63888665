/*
 * Uses a non-blocking inotify descriptor as the handle: queued events make it readable, and it
 * stays so until they are read away. A caller arms it once, then alternates waiting and draining,
 * and closes it at the end. File times are read independently of the handle.
 */
#include "platform/change_notification.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

TChangeHandle FindFirstChangeNotification(const std::string& folder) {
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return INVALID_CHANGE_HANDLE;
  constexpr std::uint32_t mask =
      IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;
  if (inotify_add_watch(fd, folder.c_str(), mask) < 0) {
    close(fd);
    return INVALID_CHANGE_HANDLE;
  }
  return fd;
}

bool WaitForChangeNotification(TChangeHandle handle, int timeoutMs) {
  if (handle < 0) return false;
  pollfd p{handle, POLLIN, 0};
  int result;
  do {
    result = poll(&p, 1, timeoutMs);
  } while (result < 0 && errno == EINTR);
  return result > 0 && (p.revents & POLLIN) != 0;
}

bool FindNextChangeNotification(TChangeHandle handle) {
  if (handle < 0) return false;
  // Events are discarded unparsed; the buffer need only hold one with the longest name, or read
  // fails with EINVAL.
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = read(handle, buffer, sizeof buffer);
    if (got > 0) continue;
    if (got < 0 && errno == EINTR) continue;
    // EAGAIN means the queue is empty, the normal end of the drain.
    return got == 0 || errno == EAGAIN;
  }
}

void FindCloseChangeNotification(TChangeHandle handle) {
  if (handle >= 0) close(handle);
}

std::uint64_t GetFileLastWriteTime(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat info;
  // A folder also opens read-only, so it is excluded here.
  const bool ok = fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
  close(fd);
  if (!ok) return 0;
  // 2 s and 5 ns give 2000000005.
  return static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000000000u +
         static_cast<std::uint64_t>(info.st_mtim.tv_nsec);
}
