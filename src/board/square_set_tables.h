#pragma once
// Geometry as 64-bit square sets (bit s for square s), built at compile
// time: the squares next to a square, a knight's jump away, on its lines,
// and strictly between two squares of one line. The kind of
// a line between two squares is board_geometry's LineKind.

#include <array>
#include <bit>
#include <cstdint>

#include "board/board_geometry.h"
#include "board/directions.h"

namespace square_set_tables {

inline constexpr std::array<std::uint64_t, 64> kKingNeighbours = [] {
  std::array<std::uint64_t, 64> table{};
  for (const int s : board_geometry::kAllSquares)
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
  for (const int s : board_geometry::kAllSquares)
    for (const TStep& step : KNIGHT_GENERATION_STEPS) {
      const int f = s % 8 + step.df, r = s / 8 + step.dr;
      if (f >= 0 && f < 8 && r >= 0 && r < 8) table[static_cast<std::size_t>(s)] |= 1ULL << (8 * r + f);
    }
  return table;
}();

struct TRaySets {
  // [s]: the squares on a common file or rank with s, and on a common
  // diagonal, s itself excluded: where a slider could attack s from.
  std::uint64_t lines[64];
  std::uint64_t diagonals[64];
};

inline constexpr TRaySets kRaySets = [] {
  TRaySets sets{};
  for (const int s : board_geometry::kAllSquares)
    for (const int q : board_geometry::kAllSquares) {
      const int df = q % 8 - s % 8, dr = q / 8 - s / 8;
      if (q == s) continue;
      if (df == 0 || dr == 0) sets.lines[s] |= 1ULL << q;
      if (df == dr || df == -dr) sets.diagonals[s] |= 1ULL << q;
    }
  return sets;
}();

struct TLineSets {
  // [a][b]: the squares strictly between a and b, 0 off a common line.
  std::uint64_t between[64][64];
};

inline constexpr TLineSets kLineSets = [] {
  TLineSets sets{};
  for (const int a : board_geometry::kAllSquares)
    for (const int b : board_geometry::kAllSquares) {
      const int df = b % 8 - a % 8, dr = b / 8 - a / 8;
      const int adf = df < 0 ? -df : df, adr = dr < 0 ? -dr : dr;
      if (a == b || (df != 0 && dr != 0 && adf != adr)) continue;
      const int step = 8 * ((dr > 0) - (dr < 0)) + ((df > 0) - (df < 0));
      for (int q = a + step; q != b; q += step) sets.between[a][b] |= 1ULL << q;
    }
  return sets;
}();

inline constexpr std::uint64_t Between(int a, int b) { return kLineSets.between[a][b]; }

// The squares from s outward in one direction, s excluded, and their
// count. Directions 0-3 raise the square number (north, east, north-east,
// north-west): their first man is the lowest bit; 4-7 lower it (south,
// west, south-west, south-east): the highest.
struct TDirectionRays {
  std::uint64_t rays[8][64];
  std::uint8_t lengths[8][64];
};

inline constexpr int kDirectionFileSteps[8] = {0, 1, 1, -1, 0, -1, -1, 1};
inline constexpr int kDirectionRankSteps[8] = {1, 0, 1, 1, -1, 0, -1, -1};
// Lines are directions 0, 1, 4, 5; diagonals 2, 3, 6, 7.
inline constexpr int kLineDirections[4] = {0, 1, 4, 5};
inline constexpr int kDiagonalDirections[4] = {2, 3, 6, 7};

inline constexpr TDirectionRays kDirectionRays = [] {
  TDirectionRays sets{};
  for (int d = 0; d < 8; ++d)
    for (const int s : board_geometry::kAllSquares)
      for (int f = s % 8 + kDirectionFileSteps[d], r = s / 8 + kDirectionRankSteps[d];
           f >= 0 && f < 8 && r >= 0 && r < 8; f += kDirectionFileSteps[d], r += kDirectionRankSteps[d]) {
        sets.rays[d][s] |= 1ULL << (8 * r + f);
        ++sets.lengths[d][s];
      }
  return sets;
}();

// The nearest square of a non-empty set on a ray of direction d.
inline int NearestOnRay(int d, std::uint64_t onRay) {
  return d < 4 ? std::countr_zero(onRay) : 63 - std::countl_zero(onRay);
}

}  // namespace square_set_tables
