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

// The placement rebuilt rank group by rank group: edge(out, c, first, last)
// writes what the first or the last character of a group becomes; the
// others stay.
template <class Edge>
std::string RewriteGroupEdges(const std::string& placement, Edge edge) {
  std::string out;
  bool groupStart = true;
  for (std::size_t i = 0; i < placement.size(); ++i) {
    const char c = placement[i];
    if (c == '/') {
      out += c;
      groupStart = true;
      continue;
    }
    const bool first = groupStart;
    const bool last = IsLastOfGroup(placement, i);
    groupStart = false;
    if (first || last)
      edge(out, c, first, last);
    else
      out += c;
  }
  return out;
}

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
  return RewriteGroupEdges(placement, [removed](std::string& out, char c, bool first, bool) {
    if (first) {
      if (c == '8')
        out += c;
      else if (IsDigit(c))
        out += static_cast<char>(c + 1);
      else {
        out += '1';
        out += c;
      }
      return;
    }
    // The h-file falls off.
    if (IsMan(c))
      ++*removed;
    else if (c != '1')
      out += static_cast<char>(c - 1);
  });
}

std::string ShiftFenLeft(const std::string& placement, std::uint8_t* removed) {
  *removed = 0;
  return RewriteGroupEdges(placement, [removed](std::string& out, char c, bool first, bool last) {
    if (first) {
      // The a-file falls off: a man is counted, an empty a-square shrinks its run.
      if (IsMan(c))
        ++*removed;
      else if (last)
        out += c;
      else if (c != '1')
        out += static_cast<char>(c - 1);
      return;
    }
    if (IsDigit(c))
      out += static_cast<char>(c + 1);
    else {
      out += c;
      out += '1';
    }
  });
}
