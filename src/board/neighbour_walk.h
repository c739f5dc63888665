#pragma once
// The squares next to a square, walked in one fixed order.

#include "board/chessboard.h"

// Calls visit(file, rank) for the squares on the board next to (file, rank)
// in file-major order (file - 1, file, file + 1; within a file rank - 1,
// rank, rank + 1) until visit returns true; returns whether it did.
template <typename Visit>
constexpr bool ForEachNeighbourByFile(int file, int rank, Visit visit) {
  for (int f = file - 1; f <= file + 1; ++f)
    for (int r = rank - 1; r <= rank + 1; ++r)
      if ((f != file || r != rank) && OnBoard(f, r) && visit(f, r)) return true;
  return false;
}
