#pragma once
// The king steps from one square toward another in the order the route
// walks try them.

#include "board/board_geometry.h"
#include "board/chessboard.h"

// The squares next to `from` that are on the board, toward `to` first:
// along the files first (then the ranks) when the files differ, along the
// ranks first on the same file. Written to out (room for 8); the count.
inline int KingStepsToward(int from, int to, int* out) {
  using board_geometry::Sign;
  const int sf = FileOf(to) != FileOf(from) ? Sign(FileOf(to) - FileOf(from)) : 1;
  const int sr = RankOf(to) != RankOf(from) ? Sign(RankOf(to) - RankOf(from)) : 1;
  const bool sameFile = FileOf(to) == FileOf(from);
  const int outer[3] = {sameFile ? sr : sf, 0, sameFile ? -sr : -sf};
  const int inner[3] = {sameFile ? 1 : sr, 0, sameFile ? -1 : -sr};
  int n = 0;
  for (const int a : outer)
    for (const int b : inner) {
      if (a == 0 && b == 0) continue;
      const int f = FileOf(from) + (sameFile ? b : a);
      const int r = RankOf(from) + (sameFile ? a : b);
      if (OnBoard(f, r)) out[n++] = SquareAt(f, r);
    }
  return n;
}
