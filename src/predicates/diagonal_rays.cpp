/*
 * Four diagonal tests share one walk that differs only in the signs of its step and fails at the
 * first square that is occupied or off the board.
 */
#include "predicates/diagonal_rays.h"

#include "board/figure_codes.h"

namespace {

bool IsRayFree(const TChessboard* board, int file, int rank, int n, int fileStep, int rankStep) {
  for (int i = 1; i <= n; ++i) {
    const int f = file + i * fileStep, r = rank + i * rankStep;
    // The edge test comes first so that no square outside the board is read. From g1 to the
    // north-east, n = 2 fails after h2.
    if (!OnBoard(f, r) || board->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  }
  return true;
}

}  // namespace

bool IsNorthEastRayFree(const TChessboard* board, int file, int rank, int n) {
  return IsRayFree(board, file, rank, n, 1, 1);
}
bool IsSouthEastRayFree(const TChessboard* board, int file, int rank, int n) {
  return IsRayFree(board, file, rank, n, 1, -1);
}
bool IsNorthWestRayFree(const TChessboard* board, int file, int rank, int n) {
  return IsRayFree(board, file, rank, n, -1, 1);
}
bool IsSouthWestRayFree(const TChessboard* board, int file, int rank, int n) {
  return IsRayFree(board, file, rank, n, -1, -1);
}
