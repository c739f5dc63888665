#pragma once
// Geometry as 64-bit square sets (bit s for square s), built at compile
// time: the squares next to a square, a knight's jump away, along each ray
// from a square, and strictly between two squares of one line. The kind of
// a line between two squares is board_geometry's LineKind.

#include <array>
#include <cstdint>

namespace square_set_tables {

inline constexpr std::array<std::uint64_t, 64> kKingNeighbours = [] {
  std::array<std::uint64_t, 64> table{};
  for (int s = 0; s < 64; ++s)
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr) {
        const int f = s % 8 + df, r = s / 8 + dr;
        if ((df != 0 || dr != 0) && f >= 0 && f < 8 && r >= 0 && r < 8)
          table[static_cast<std::size_t>(s)] |= 1ULL << (8 * r + f);
      }
  return table;
}();

inline constexpr std::array<std::uint64_t, 64> kKnightJumps = [] {
  std::array<std::uint64_t, 64> table{};
  constexpr int kSteps[8][2] = {{1, 2}, {2, 1}, {-1, 2}, {-2, 1}, {1, -2}, {2, -1}, {-1, -2}, {-2, -1}};
  for (int s = 0; s < 64; ++s)
    for (const auto& step : kSteps) {
      const int f = s % 8 + step[0], r = s / 8 + step[1];
      if (f >= 0 && f < 8 && r >= 0 && r < 8) table[static_cast<std::size_t>(s)] |= 1ULL << (8 * r + f);
    }
  return table;
}();

// Ray directions. The first four run toward higher squares, so the nearest
// man on such a ray is its lowest bit; the last four toward lower squares,
// the nearest man being the highest bit.
enum TRayDirection : int {
  RAY_NORTH,
  RAY_EAST,
  RAY_NORTH_EAST,
  RAY_NORTH_WEST,
  RAY_SOUTH,
  RAY_WEST,
  RAY_SOUTH_WEST,
  RAY_SOUTH_EAST,
  RAY_DIRECTION_COUNT
};

struct TRaySets {
  // [s][direction]: the squares from s to the edge, s itself excluded.
  std::uint64_t rays[64][RAY_DIRECTION_COUNT];
  // [s]: the union of the four file and rank rays, and of the four diagonal rays.
  std::uint64_t lines[64];
  std::uint64_t diagonals[64];
};

inline constexpr TRaySets kRaySets = [] {
  constexpr int kFileSteps[RAY_DIRECTION_COUNT] = {0, 1, 1, -1, 0, -1, -1, 1};
  constexpr int kRankSteps[RAY_DIRECTION_COUNT] = {1, 0, 1, 1, -1, 0, -1, -1};
  TRaySets sets{};
  for (int s = 0; s < 64; ++s)
    for (int d = 0; d < RAY_DIRECTION_COUNT; ++d) {
      std::uint64_t ray = 0;
      for (int f = s % 8 + kFileSteps[d], r = s / 8 + kRankSteps[d]; f >= 0 && f < 8 && r >= 0 && r < 8;
           f += kFileSteps[d], r += kRankSteps[d])
        ray |= 1ULL << (8 * r + f);
      sets.rays[s][d] = ray;
      (kFileSteps[d] != 0 && kRankSteps[d] != 0 ? sets.diagonals[s] : sets.lines[s]) |= ray;
    }
  return sets;
}();

struct TLineSets {
  // [a][b]: the squares strictly between a and b, 0 off a common line.
  std::uint64_t between[64][64];
};

inline constexpr TLineSets kLineSets = [] {
  TLineSets sets{};
  for (int a = 0; a < 64; ++a)
    for (int b = 0; b < 64; ++b) {
      const int df = b % 8 - a % 8, dr = b / 8 - a / 8;
      const int adf = df < 0 ? -df : df, adr = dr < 0 ? -dr : dr;
      if (a == b || (df != 0 && dr != 0 && adf != adr)) continue;
      const int step = 8 * ((dr > 0) - (dr < 0)) + ((df > 0) - (df < 0));
      for (int q = a + step; q != b; q += step) sets.between[a][b] |= 1ULL << q;
    }
  return sets;
}();

inline constexpr std::uint64_t Between(int a, int b) { return kLineSets.between[a][b]; }

}  // namespace square_set_tables
