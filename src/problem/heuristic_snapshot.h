#pragma once
// Records through which one part of a solve hands knowledge to a later one:
// the heuristic snapshot, the kept positions and the solved-position costs.
//
// TODO(heuristic snapshot): the full snapshot of the search-context settings
// and the operations that take, restore and keep these records.

#include <array>
#include <cstdint>
#include <cstring>
#include <map>

// The special-heuristic settings with which the root of a solve started.
struct THeuristicSnapshot {
  std::uint8_t m_ucSquares[64] = {};
  std::int8_t m_cLevel = 0;  // 0 empty; 1 taken by a solve; -1 by a position analysis
  std::uint32_t m_uHeuristics = 0;
  std::int32_t m_iHeuristicsKey = 0;
};

// A position kept for restoring into the temporary register.
struct TKeptPosition {
  std::uint8_t m_ucSquares[64];
  std::uint16_t m_usPlies;
};

// Squares compared as bytes, then plies.
inline bool ComparePositionKeys(const TKeptPosition& a, const TKeptPosition& b) {
  const int squares = std::memcmp(a.m_ucSquares, b.m_ucSquares, sizeof a.m_ucSquares);
  return squares != 0 ? squares < 0 : a.m_usPlies < b.m_usPlies;
}

struct TKeptPositionLess {
  bool operator()(const TKeptPosition& a, const TKeptPosition& b) const { return ComparePositionKeys(a, b); }
};

// (SH_ word, heuristics key) as one key, the heuristics key in the high half.
inline std::uint64_t HeuristicPairKey(std::uint32_t shWord, std::int32_t heuristicsKey) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(heuristicsKey)) << 32) | shWord;
}

// Nodes spent on solved positions: by heuristic pair, then by the 64 squares.
using TSolvedPositionCosts = std::map<std::uint64_t, std::map<std::array<std::uint8_t, 64>, std::int64_t>>;
