/*
 * Keeps the log folder in one string behind a mutex; the getter returns a copy, so callers build
 * their paths without holding the lock.
 */
#include "register/register_log_directory.h"

#include <mutex>

namespace {

std::mutex g_LogDirectoryMutex;
std::string g_sLogDirectory;

}  // namespace

void SetRegisterLogDirectory(const std::string& directory) {
  std::lock_guard lock(g_LogDirectoryMutex);
  g_sLogDirectory = directory;
}

std::string RegisterLogDirectory() {
  std::lock_guard lock(g_LogDirectoryMutex);
  return g_sLogDirectory;
}

std::string RegisterWorkingFile(const std::string& name) {
  const std::string directory = RegisterLogDirectory();
  return directory.empty() ? name : directory + "/" + name;
}
