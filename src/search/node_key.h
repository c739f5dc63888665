#pragma once
// TNodeKey: which White-to-move node a worker runs, as a value a worker
// record carries. The generic node is named by its kind and moves-log
// switch; the forced-mate node adds its compile-time parameters, so that a
// record names one instance of either without a pointer into code.

#include <cstdint>

enum class TNodeFamily : std::uint8_t { Generic, ForcedMate };

// Generic node kinds: 0 the main search, 1 the defence analysis's node, 2
// the light node below its replies.
inline constexpr std::uint8_t GENERIC_NODE_KINDS = 3;

struct TNodeKey {
  TNodeFamily m_Family = TNodeFamily::Generic;
  std::uint8_t m_ucKind = 0;
  bool m_bLogMoves = false;
  // The forced-mate node's parameters; zero for the generic node.
  std::uint8_t m_ucLevel = 0;
  // 1 the verification series, 0 and 255 the plain series.
  std::uint8_t m_ucVerifyHeuristics = 0;
  // 0 no register, 1 looked up and stored, 2 stored only.
  std::uint8_t m_ucRegisterMode = 0;
  std::uint8_t m_ucQueenCap = 0;
  // 9, 11 or 32767 in the grid; 0, 3, 7, -11 and -32767 outside it.
  std::int16_t m_shQuickerMateDepth = 0;

  friend constexpr bool operator==(const TNodeKey&, const TNodeKey&) = default;
};

// The key of a generic node instance: what its multithreading level writes
// into its workers' records.
template <int NodeKind, bool LogMoves>
inline constexpr TNodeKey kGenericNodeKey{TNodeFamily::Generic, static_cast<std::uint8_t>(NodeKind), LogMoves};
