#include "board/fen_shifters.h"

#include <cctype>

namespace {

bool IsMan(char c) { return std::isdigit(static_cast<unsigned char>(c)) == 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::uint8_t CountMen(const std::string& text, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from; i < to; ++i)
    if (IsMan(text[i])) ++n;
  return static_cast<std::uint8_t>(n);
}

// The last character of a rank group: the next one is '/' or the end.
bool IsLastOfGroup(const std::string& text, std::size_t i) { return i + 1 == text.size() || text[i + 1] == '/'; }

}  // namespace

std::string ShiftFenUp(const std::string& placement, std::uint8_t* removed) {
  *removed = 0;
  const std::size_t slash = placement.find('/');
  if (slash == std::string::npos) return std::string();
  *removed = CountMen(placement, 0, slash);
  return placement.substr(slash + 1) + "/8";
}

std::string ShiftFenDown(const std::string& placement, std::uint8_t* removed) {
  *removed = 0;
  const std::size_t slash = placement.rfind('/');
  if (slash == std::string::npos) return std::string();
  *removed = CountMen(placement, slash + 1, placement.size());
  return "8/" + placement.substr(0, slash);
}

std::string ShiftFenRight(const std::string& placement, std::uint8_t* removed) {
  *removed = 0;
  std::string out;
  bool groupStart = true;
  for (std::size_t i = 0; i < placement.size(); ++i) {
    const char c = placement[i];
    if (c == '/') {
      out += c;
      groupStart = true;
      continue;
    }
    if (groupStart) {
      groupStart = false;
      if (c == '8')
        out += c;
      else if (IsDigit(c))
        out += static_cast<char>(c + 1);
      else {
        out += '1';
        out += c;
      }
      continue;
    }
    if (IsLastOfGroup(placement, i)) {
      if (IsMan(c))
        ++*removed;
      else if (c != '1')
        out += static_cast<char>(c - 1);
      continue;
    }
    out += c;
  }
  return out;
}

std::string ShiftFenLeft(const std::string& placement, std::uint8_t* removed) {
  *removed = 0;
  std::string out;
  bool groupStart = true;
  for (std::size_t i = 0; i < placement.size(); ++i) {
    const char c = placement[i];
    if (c == '/') {
      out += c;
      groupStart = true;
      continue;
    }
    if (groupStart) {
      groupStart = false;
      // The a-file falls off: a man is counted, an empty a-square shrinks its run.
      if (IsMan(c))
        ++*removed;
      else if (IsLastOfGroup(placement, i))
        out += c;
      else if (c != '1')
        out += static_cast<char>(c - 1);
      continue;
    }
    if (IsLastOfGroup(placement, i)) {
      if (IsDigit(c))
        out += static_cast<char>(c + 1);
      else {
        out += c;
        out += '1';
      }
      continue;
    }
    out += c;
  }
  return out;
}
