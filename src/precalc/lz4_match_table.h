#pragma once
// TLZ4MatchTable: the working state of one encoder call. Every input
// position is entered into the bucket of the 4 bytes found there; the
// encoder walks a bucket from its newest entry to find the longest match.
// Buckets are bounded (cut to their newest entries) and pruned of entries
// that fell out of the window, so memory stays proportional to the window.

#include <cstdint>
#include <vector>

// The limits that set the plain and the extended form apart.
struct TLZ4MatchLimits {
  std::uint64_t m_nWindow;           // candidates at this distance or farther are not used
  std::size_t m_nBucketCap;          // a bucket this full is cut before the next append ...
  std::size_t m_nBucketKept;         // ... to this many of its newest entries
  std::uint64_t m_nPruningInterval;  // input bytes between two prunings
  std::uint64_t m_nFarOffset;        // candidates this far need a match of at least ...
  std::uint64_t m_nFarMinMatch;      // ... this length
};

inline constexpr TLZ4MatchLimits LZ4_PLAIN_LIMITS{65536, 2048, 2032, 65536, 65536, 0};
inline constexpr TLZ4MatchLimits LZ4_EXTENDED_LIMITS{16777216, 4096, 4064, 16777216, 65536, 19};

inline constexpr std::size_t LZ4_MATCH_BUCKETS = 65536;

// The bucket of the 4 input bytes read as a little-endian u32.
constexpr std::uint32_t LZ4BucketOf(std::uint32_t fourBytes) { return (fourBytes ^ (fourBytes >> 15)) & 0xFFFF; }

struct TLZ4MatchTable {
  explicit TLZ4MatchTable(const TLZ4MatchLimits& limits) : m_Limits(limits), m_Buckets(LZ4_MATCH_BUCKETS) {}

  // Append a position (ascending) to the bucket of its 4 bytes, cutting the
  // bucket to its newest entries first when it is full.
  void Enter(std::uint64_t position, std::uint32_t fourBytes);

  TLZ4MatchLimits m_Limits;
  std::vector<std::vector<std::uint64_t>> m_Buckets;  // input positions, ascending
};

// Drop from every bucket the entries that lie a window or more behind the
// current position.
void PruneMatchTable(TLZ4MatchTable& table, std::uint64_t currentPosition, std::uint64_t window);
