#pragma once
// Makes an existing file unreadable to the calling thread while the object
// lives: the file loses its permission bits and, when the thread runs as
// root, the thread gives up the capabilities that let root read any file,
// so that a root test run meets the same refusal as a user's. The folders
// the thread owns stay writable, as they are for the file's owner: a writer
// that ignored the failed read could still replace the file.

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

class TUnreadableFile {
 public:
  explicit TUnreadableFile(std::string path) : m_sPath(std::move(path)) {
    struct stat info;
    if (stat(m_sPath.c_str(), &info) == 0) m_Mode = info.st_mode & 07777;
    chmod(m_sPath.c_str(), 0);
    if (geteuid() != 0 || !Capabilities(false)) return;
    __user_cap_data_struct lowered[_LINUX_CAPABILITY_U32S_3];
    for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i) lowered[i] = m_Saved[i];
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    m_bLowered = Capabilities(true, lowered);
  }
  ~TUnreadableFile() { Restore(); }
  TUnreadableFile(const TUnreadableFile&) = delete;
  TUnreadableFile& operator=(const TUnreadableFile&) = delete;

  // Whether the file really cannot be opened for reading now.
  bool Holds() const {
    const int fd = open(m_sPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    close(fd);
    return false;
  }

  // Makes the file readable again before the object goes.
  void Restore() {
    if (m_bLowered) Capabilities(true, m_Saved);
    m_bLowered = false;
    chmod(m_sPath.c_str(), m_Mode);
  }

 private:
  // Reads the thread's capabilities into m_Saved, or sets them from `data`.
  bool Capabilities(bool set, __user_cap_data_struct* data = nullptr) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return set ? syscall(SYS_capset, &header, data) == 0 : syscall(SYS_capget, &header, m_Saved) == 0;
  }

  std::string m_sPath;
  mode_t m_Mode = 0644;
  __user_cap_data_struct m_Saved[_LINUX_CAPABILITY_U32S_3] = {};
  bool m_bLowered = false;
};
