#pragma once
// Whole reads and writes at a file offset. Positional calls share no file
// position, so threads may read one file at once without a lock.

#include <sys/types.h>
#include <unistd.h>

#include <cstdint>

namespace positional_io {

// The call repeated over what a short transfer left; false on an error or
// when no byte moves (the end of the file).
template <auto Call, class TByte>
bool TransferWhole(int fd, TByte* at, std::uint64_t length, std::uint64_t offset) {
  while (length > 0) {
    const ssize_t moved = Call(fd, at, length, static_cast<off_t>(offset));
    if (moved <= 0) return false;
    at += moved;
    length -= static_cast<std::uint64_t>(moved);
    offset += static_cast<std::uint64_t>(moved);
  }
  return true;
}

}  // namespace positional_io

// Exactly `length` bytes at `offset`; false on an error or a short file.
inline bool ReadFileAt(int fd, std::uint8_t* to, std::uint64_t length, std::uint64_t offset) {
  return positional_io::TransferWhole<::pread>(fd, to, length, offset);
}

inline bool WriteFileAt(int fd, const std::uint8_t* from, std::uint64_t length, std::uint64_t offset) {
  return positional_io::TransferWhole<::pwrite>(fd, from, length, offset);
}
