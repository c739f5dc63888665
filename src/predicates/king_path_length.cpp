#include "predicates/king_path_length.h"

#include <algorithm>

#include "board/figure_codes.h"
#include "board/solve_control.h"
#include "board/square_attacks.h"

namespace {

constexpr std::int8_t CACHE_CLOSED = 1;
constexpr std::int8_t CACHE_OPEN = 0;
constexpr std::int8_t CACHE_UNTESTED = -1;
constexpr int PATH_CAPACITY = 64;

bool IsOpen(TChessboard* board, int square, std::int8_t* closedCache) {
  if (closedCache[square] == CACHE_UNTESTED) {
    const bool attacked =
        IsSquareAttackedByBlackOrKingVacating(board, FileOf(square), RankOf(square), board->WhiteKingSquare());
    closedCache[square] = attacked ? CACHE_CLOSED : CACHE_OPEN;
  }
  return closedCache[square] != CACHE_CLOSED;
}

}  // namespace

// TODO(White candidate generation)
bool FindWhiteKingPath(TChessboard* board, int depth, std::uint8_t* path, int from, int to, std::int8_t* closedCache,
                       std::uint8_t* deadEnds) {
  if (depth >= PATH_CAPACITY || IsSolveStopped(board)) return false;
  path[depth] = static_cast<std::uint8_t>(from);
  if (from == to) return true;
  deadEnds[from] = 1;
  // Open neighbours, nearest the target first (ties in scan order).
  int next[8], n = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      const int f = FileOf(from) + df, r = RankOf(from) + dr;
      if (!OnBoard(f, r)) continue;
      const int s = SquareAt(f, r);
      if (deadEnds[s] || IsWhite(board->m_ucSquares[s]) || !IsOpen(board, s, closedCache)) continue;
      next[n++] = s;
    }
  std::stable_sort(next, next + n, [to](int a, int b) { return KingDistance(a, to) < KingDistance(b, to); });
  for (int i = 0; i < n; ++i) {
    if (deadEnds[next[i]]) continue;  // reached through an earlier neighbour
    if (FindWhiteKingPath(board, depth + 1, path, next[i], to, closedCache, deadEnds)) return true;
  }
  return false;
}

std::uint8_t GetKingPathLength(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank,
                               const std::int8_t* openSquares) {
  std::int8_t closedCache[64];
  for (int s = 0; s < 64; ++s) closedCache[s] = openSquares[s] <= 0 ? CACHE_CLOSED : CACHE_UNTESTED;
  std::uint8_t deadEnds[64] = {};
  std::uint8_t path[PATH_CAPACITY];
  const int to = SquareAt(toFile, toRank);
  if (!FindWhiteKingPath(board, 0, path, SquareAt(fromFile, fromRank), to, closedCache, deadEnds)) return NO_KING_PATH;
  for (int i = 0; i < PATH_CAPACITY; ++i)
    if (path[i] == to) return static_cast<std::uint8_t>(i);
  return NO_KING_PATH;
}
