#pragma once
// Whole reads and writes at a file offset. Positional calls share no file
// position, so threads may read one file at once without a lock.

#include <sys/types.h>
#include <unistd.h>

#include <cstdint>

// Exactly `length` bytes at `offset`; false on an error or a short file.
inline bool ReadFileAt(int fd, std::uint8_t* to, std::uint64_t length, std::uint64_t offset) {
  while (length > 0) {
    const ssize_t got = ::pread(fd, to, length, static_cast<off_t>(offset));
    if (got <= 0) return false;
    to += got;
    length -= static_cast<std::uint64_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}

inline bool WriteFileAt(int fd, const std::uint8_t* from, std::uint64_t length, std::uint64_t offset) {
  while (length > 0) {
    const ssize_t put = ::pwrite(fd, from, length, static_cast<off_t>(offset));
    if (put <= 0) return false;
    from += put;
    length -= static_cast<std::uint64_t>(put);
    offset += static_cast<std::uint64_t>(put);
  }
  return true;
}
