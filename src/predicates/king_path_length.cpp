/*
 * Prepares the caches for SearchWhiteKingRoute, runs it from the start square and reads the walk's
 * length off the path it fills in.
 */
#include "predicates/king_path_length.h"

#include <algorithm>

#include "board/board_geometry.h"
#include "predicates/king_route_searches.h"

namespace {

constexpr std::int8_t CACHE_CLOSED = 1;
constexpr std::int8_t CACHE_UNTESTED = -1;

}  // namespace

std::uint8_t GetKingPathLength(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank,
                               const std::int8_t* openSquares) {
  std::int8_t attackCache[64];
  std::int8_t memo[64];
  for (const int s : board_geometry::kAllSquares) {
    // Closed squares are settled in advance; the others start as untested.
    attackCache[s] = openSquares[s] <= 0 ? CACHE_CLOSED : CACHE_UNTESTED;
    memo[s] = CACHE_UNTESTED;
  }
  std::uint8_t path[ROUTE_PATH_CAPACITY];
  std::fill(path, path + ROUTE_PATH_CAPACITY, NO_KING_PATH);
  const int from = SquareAt(fromFile, fromRank);
  const int to = SquareAt(toFile, toRank);
  path[0] = static_cast<std::uint8_t>(from);
  if (!SearchWhiteKingRoute(board, 1, path, from, to, attackCache, memo)) return NO_KING_PATH;
  // The start sits at index 0, so the target's index is the number of steps: start, one square,
  // target gives 2. Unused entries hold 255 and cannot match a square.
  for (int i = 0; i < ROUTE_PATH_CAPACITY; ++i)
    if (path[i] == to) return static_cast<std::uint8_t>(i);
  return NO_KING_PATH;
}
