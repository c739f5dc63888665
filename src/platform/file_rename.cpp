#include "platform/file_rename.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  const int error = errno;
  if (error != EINVAL && error != ENOSYS && error != ENOTSUP) return error;
  // The file system cannot rename without replacing: a hard link fails when
  // the target exists, and then the old name goes.
  struct stat info;
  if (lstat(from.c_str(), &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return error;
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  if (unlink(from.c_str()) != 0) {
    const int unlinkError = errno;
    unlink(to.c_str());
    return unlinkError;
  }
  return 0;
}
