#pragma once
// Files read as data are regular files. A FIFO, a device, a folder or a
// socket under such a file's name is named and refused before anything
// reads it: a FIFO holds its reader until a writer comes (for ever, and
// past any time limit), a device such as /dev/zero feeds it bytes without
// end. A symbolic link counts as the file it leads to.

#include <cstdint>
#include <cstdio>
#include <string>

enum class TPathKind : std::uint8_t { Missing, Regular, Other };

// What stands at the path (a link followed); for Other, `what` says what
// it is: "a folder", "a FIFO", "a device" or "a socket".
TPathKind KindOfPath(const std::string& path, std::string& what);

// Something stands at the path, of whatever kind.
bool PathHoldsSomething(const std::string& path);

// "it is a FIFO, not a regular file" for a path that holds something other
// than a regular file; empty for a regular file or nothing.
std::string NotRegularFileReason(const std::string& path);

// Opens a regular file for reading (with `update`, for reading and
// writing); -1 with the reason when the path holds none or it cannot be
// opened. The open never waits: a FIFO put under the name after the check
// is opened without a writer and refused by what it is.
int OpenRegularFile(const std::string& path, bool update, std::string& why);
// The same as a stdio stream; null with the reason.
std::FILE* OpenRegularFileStream(const std::string& path, bool update, std::string& why);

// The whole of a regular file of at most `limit` bytes; false with the
// reason when it is none, longer, or cannot be read.
bool ReadRegularFile(const std::string& path, std::string& bytes, std::uint64_t limit, std::string& why);
