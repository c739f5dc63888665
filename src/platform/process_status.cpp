#include "platform/process_status.h"

#include <unistd.h>

#include <fstream>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view DELETED_SUFFIX = " (deleted)";

std::string ReadLink(const std::string& path) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
    // Possibly cut: try again with more room.
    if (buffer.size() >= 65536) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::string ProcFolder(std::int64_t processId) { return "/proc/" + std::to_string(processId); }

// The state letter of /proc/<pid>/stat: the character after the last ')',
// since the command name in parentheses may hold anything.
char ProcessStateLetter(std::int64_t processId) {
  std::ifstream in(ProcFolder(processId) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return 0;
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos || close + 2 >= line.size()) return 0;
  return line[close + 2];
}

}  // namespace

std::int64_t GetCurrentProcessId() { return static_cast<std::int64_t>(getpid()); }

std::string CurrentProcessImagePath() { return ReadLink("/proc/self/exe"); }

bool IsProcessRunning(std::int64_t processId) {
  if (processId <= 0) return false;
  const char state = ProcessStateLetter(processId);
  // 'Z' zombie and 'X' dead: the process has ended, only its entry is left.
  return state != 0 && state != 'Z' && state != 'X';
}

std::string ProcessImagePath(std::int64_t processId) {
  if (!IsProcessRunning(processId)) return {};
  std::string path = ReadLink(ProcFolder(processId) + "/exe");
  if (path.size() > DELETED_SUFFIX.size() &&
      std::string_view(path).substr(path.size() - DELETED_SUFFIX.size()) == DELETED_SUFFIX) {
    path.resize(path.size() - DELETED_SUFFIX.size());
  }
  return path;
}

bool IsProcessRunningImage(std::int64_t processId, const std::string& imagePath) {
  if (imagePath.empty()) return false;
  const std::string actual = ProcessImagePath(processId);
  return !actual.empty() && actual == imagePath;
}
