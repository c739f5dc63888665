#include "board/king_zone_predicates.h"

int CountBlackPawnsNearBlackKing(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile;
  const int kr = board->m_cBlackKingRank;
  int n = 0;
  for (int f = kf - 2; f <= kf + 2; ++f)
    for (int r = kr - 2; r <= kr + 2; ++r)
      if (OnBoard(f, r) && board->m_ucSquares[SquareAt(f, r)] == BLACK_PAWN) ++n;
  return n;
}
