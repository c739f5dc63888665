/*
 * Settles once per process whether it is the first instance, by an flock on a lock file whose
 * descriptor and answer stay in mutex-guarded globals until ReleaseSingleInstanceLock clears them.
 */
#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace {

std::mutex g_LockMutex;
int g_LockFd = -1;
bool g_Asked = false;
bool g_First = false;

}  // namespace

std::string RuntimeDirectory() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  struct stat info {};
  if (dir && *dir && stat(dir, &info) == 0 && S_ISDIR(info.st_mode)) return dir;
  const char* tmp = std::getenv("TMPDIR");
  if (tmp && *tmp && stat(tmp, &info) == 0 && S_ISDIR(info.st_mode)) return tmp;
  return "/tmp";
}

std::string SingleInstanceLockPath(const std::string& name) {
  // Outside XDG_RUNTIME_DIR the folder is shared by all users: the user id in
  // the name keeps one user's lock from stopping another's instance.
  std::string path = RuntimeDirectory() + "/" + name;
  if (!std::getenv("XDG_RUNTIME_DIR")) path += "-" + std::to_string(getuid());
  return path + ".lock";
}

bool AcquireSingleInstanceLock(const std::string& name) {
  std::lock_guard<std::mutex> guard(g_LockMutex);
  // The remembered answer stands whatever name is passed now, and a failure is remembered too.
  // Opening the file again would make a new open file description, whose flock would conflict with
  // the one this process already holds.
  if (g_Asked) return g_First;
  g_Asked = true;
  const std::string path = SingleInstanceLockPath(name);
  g_LockFd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (g_LockFd < 0) return g_First = false;
  // LOCK_NB makes a held lock fail at once instead of waiting for the other instance to end.
  if (flock(g_LockFd, LOCK_EX | LOCK_NB) != 0) {
    close(g_LockFd);
    g_LockFd = -1;
    return g_First = false;
  }
  return g_First = true;
}

void ReleaseSingleInstanceLock() {
  std::lock_guard<std::mutex> guard(g_LockMutex);
  if (g_LockFd >= 0) {
    flock(g_LockFd, LOCK_UN);
    close(g_LockFd);
  }
  g_LockFd = -1;
  g_Asked = false;
  g_First = false;
}
