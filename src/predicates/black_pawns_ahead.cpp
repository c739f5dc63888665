/*
 * Scans one file at a time for plain Black pawns up to rank index 6, with files off the board
 * counting as empty, so a White pawn on an edge file needs no special case.
 */
#include "predicates/black_pawns_ahead.h"

namespace {

constexpr int kSeventhRank = 6;

int CountOnFile(const TChessboard* b, int file, int fromRank) {
  if (file < 0 || file > 7) return 0;
  int n = 0;
  for (int r = fromRank; r <= kSeventhRank; ++r) n += b->m_ucSquares[SquareAt(file, r)] == BLACK_PAWN ? 1 : 0;
  return n;
}

}  // namespace

int CountBlackPawnsAheadOfWhitePawn(const TChessboard* board, int file, int rank) {
  // The side files start one rank later: for a pawn on d4, d5 counts but c5 does not, while c6
  // does.
  return CountOnFile(board, file, rank + 1) + CountOnFile(board, file - 1, rank + 2) +
         CountOnFile(board, file + 1, rank + 2);
}

bool HasBlackPawnAheadOnAdjacentFiles(const TChessboard* board, int file, int rank) {
  if (rank >= kSeventhRank) return false;
  for (int f = file - 1; f <= file + 1; ++f)
    if (CountOnFile(board, f, rank + 1) != 0) return true;
  return false;
}
