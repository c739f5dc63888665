#include "platform/private_profile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::size_t READ_CHUNK = 4096;

std::string_view TrimBlanks(std::string_view text) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The file's bytes; `error` is 0 when they were read or the file does not
// exist (no bytes then), else the errno value of the failure.
std::string ReadFileText(const std::string& path, int& error) {
  error = 0;
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) error = errno;
    return text;
  }
  char buffer[READ_CHUNK];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  if (error != 0) text.clear();
  return text;
}

// The lines of the file without their line ends (LF, CR LF or a lone CR)
// and without a UTF-8 byte-order mark: none for a missing file, nullopt when
// the file exists but cannot be read.
std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
  int error = 0;
  const std::string text = ReadFileText(path, error);
  if (error != 0) return std::nullopt;
  std::string_view rest = text;
  if (rest.starts_with(BYTE_ORDER_MARK)) rest.remove_prefix(BYTE_ORDER_MARK.size());
  std::vector<std::string> lines;
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of("\r\n");
    lines.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    const bool crlf = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
    rest.remove_prefix(end + (crlf ? 2 : 1));
  }
  return lines;
}

// The section name when the line is a section header.
std::optional<std::string_view> SectionOf(std::string_view line) {
  line = TrimBlanks(line);
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  const auto close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return TrimBlanks(line.substr(1, close - 1));
}

// The key of a key line; nullopt for comments, blank lines and lines without '='.
std::optional<std::string_view> KeyOf(std::string_view line) {
  const std::string_view trimmed = TrimBlanks(line);
  if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return TrimBlanks(line.substr(0, equals));
}

struct TKeyPosition {
  std::optional<std::size_t> m_SectionLine;  // the header line of the section
  std::optional<std::size_t> m_KeyLine;      // the line of the key
  std::size_t m_EndOfSection = 0;            // one past the last non-blank line of the section
};

TKeyPosition FindKey(const std::vector<std::string>& lines, std::string_view section, std::string_view key) {
  TKeyPosition position;
  bool inSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (const auto name = SectionOf(lines[i])) {
      if (inSection) break;  // only the first section of that name counts
      inSection = EqualNoCase(*name, section);
      if (inSection) {
        position.m_SectionLine = i;
        position.m_EndOfSection = i + 1;
      }
      continue;
    }
    if (!inSection) continue;
    if (!TrimBlanks(lines[i]).empty()) position.m_EndOfSection = i + 1;
    if (const auto name = KeyOf(lines[i]); name && !position.m_KeyLine && EqualNoCase(*name, key))
      position.m_KeyLine = i;
  }
  return position;
}

bool WriteLines(const std::vector<std::string>& lines, const std::string& path) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += '\n';
  }
  return WriteFileReplacing(path, text);
}

bool IsNameSound(std::string_view name, char forbidden) {
  const std::string_view trimmed = TrimBlanks(name);
  return !trimmed.empty() && name.find('\n') == std::string_view::npos && name.find('\r') == std::string_view::npos &&
         name.find(forbidden) == std::string_view::npos && trimmed.front() != ';' && trimmed.front() != '[';
}

}  // namespace

int ProfileFileError(const std::string& path) {
  int error = 0;
  ReadFileText(path, error);
  return error;
}

namespace {

// The key's value as written after '=', blanks trimmed; none when the file
// cannot be read or the key is missing.
std::optional<std::string> ReadKeyValue(const std::string& section, const std::string& key, const std::string& path) {
  const auto lines = ReadLines(path);
  if (!lines) return std::nullopt;
  const TKeyPosition position = FindKey(*lines, section, key);
  if (!position.m_KeyLine) return std::nullopt;
  const std::string_view line = (*lines)[*position.m_KeyLine];
  return std::string(TrimBlanks(line.substr(line.find('=') + 1)));
}

}  // namespace

std::string ReadProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                              const std::string& path) {
  const std::optional<std::string> text = ReadKeyValue(section, key, path);
  if (!text) return defaultValue;
  std::string_view value = *text;
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value.remove_prefix(1);
    value.remove_suffix(1);
  }
  return std::string(value);
}

std::int32_t ReadProfileInt(const std::string& section, const std::string& key, std::int32_t defaultValue,
                            const std::string& path) {
  const std::optional<std::string> text = ReadKeyValue(section, key, path);
  if (!text) return defaultValue;
  std::string_view value = *text;
  bool negative = false;
  if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
    negative = value.front() == '-';
    value.remove_prefix(1);
  }
  long long number = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
    if (number > static_cast<long long>(INT_MAX) + 1) number = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) number = -number;
  if (number > INT_MAX) number = INT_MAX;
  return static_cast<std::int32_t>(number);
}

namespace {

// Sets one key in the lines; false for a name or value the format cannot carry.
bool SetKeyInLines(std::vector<std::string>& lines, const std::string& section, const std::string& key,
                   const std::string& value) {
  if (!IsNameSound(section, ']') || !IsNameSound(key, '=')) return false;
  if (value.find('\n') != std::string::npos || value.find('\r') != std::string::npos) return false;
  std::string keyLine = std::string(TrimBlanks(key)) + "=" + value;
  const TKeyPosition position = FindKey(lines, section, key);
  if (position.m_KeyLine) {
    lines[*position.m_KeyLine] = std::move(keyLine);
  } else if (position.m_SectionLine) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(position.m_EndOfSection), std::move(keyLine));
  } else {
    lines.push_back("[" + std::string(TrimBlanks(section)) + "]");
    lines.push_back(std::move(keyLine));
  }
  return true;
}

}  // namespace

bool WriteProfileString(const std::string& section, const std::string& key, const std::string& value,
                        const std::string& path) {
  return WriteProfileStrings(section, {{key, value}}, path);
}

bool WriteProfileStrings(const std::string& section, const std::vector<std::pair<std::string, std::string>>& keys,
                         const std::string& path) {
  // A file that exists but could not be read is never rebuilt from nothing.
  auto lines = ReadLines(path);
  if (!lines) return false;
  for (const auto& [key, value] : keys)
    if (!SetKeyInLines(*lines, section, key, value)) return false;
  return WriteLines(*lines, path);
}

bool DeleteProfileKey(const std::string& section, const std::string& key, const std::string& path) {
  auto lines = ReadLines(path);
  if (!lines) return false;
  const TKeyPosition position = FindKey(*lines, section, key);
  if (!position.m_KeyLine) return true;
  lines->erase(lines->begin() + static_cast<std::ptrdiff_t>(*position.m_KeyLine));
  return WriteLines(*lines, path);
}
