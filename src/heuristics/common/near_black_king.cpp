/*
 * Judges by geometry whether a White man bears on the Black king's surroundings. The man's code
 * picks the test; sliders that are not already close walk towards the king until they touch the
 * 3x3 field round it, and the queen passes by either slider test.
 */
#include "heuristics/common/near_black_king.h"

#include <algorithm>

#include "board/board_geometry.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

// From (f, r) in steps of (df, dr): a square within one file and one rank
// of the king is reached before an occupied square or the edge.
bool ReachesKingField(const TChessboard* b, int f, int r, int df, int dr) {
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  for (f += df, r += dr; OnBoard(f, r); f += df, r += dr) {
    // Tested before occupancy, so a man standing inside the king's field does not stop the walk.
    if (Abs(f - kf) <= 1 && Abs(r - kr) <= 1) return true;
    if (b->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  }
  return false;
}

bool IsLinePieceNear(const TChessboard* b, int f, int r, int df, int dr) {
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  if (df <= 1 && dr <= 1) return true;
  if (df <= 1 && ReachesKingField(b, f, r, 0, Sign(kr - r))) return true;
  return dr <= 1 && ReachesKingField(b, f, r, Sign(kf - f), 0);
}

bool IsDiagonalPieceNear(const TChessboard* b, int f, int r, int df, int dr) {
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  if (df == 0) return dr <= 2;
  if (dr == 0) return df <= 2;
  // A diagonal step changes both distances by one, so a gap above 2 can never bring both within 1.
  // With distances 4 and 2, three steps give 1 and 1.
  if (Abs(df - dr) > 2) return false;
  if (std::max(df, dr) <= 2) return true;
  return ReachesKingField(b, f, r, Sign(kf - f), Sign(kr - r));
}

}  // namespace

bool IsWhiteManNearBlackKing(const TChessboard* board, int file, int rank) {
  const int df = Abs(file - board->m_cBlackKingFile), dr = Abs(rank - board->m_cBlackKingRank);
  switch (board->m_ucSquares[SquareAt(file, rank)]) {
    case WHITE_PAWN:
      return board->m_cBlackKingRank >= rank && board->m_cBlackKingRank <= rank + 2 && df <= 2;
    case WHITE_KNIGHT:
      // Rules out just the 3-3 offset, from which no single jump lands beside the king.
      return std::max(df, dr) <= 3 && df + dr <= 5;
    case WHITE_ROOK:
      return IsLinePieceNear(board, file, rank, df, dr);
    case WHITE_QUEEN:
      return IsLinePieceNear(board, file, rank, df, dr) || IsDiagonalPieceNear(board, file, rank, df, dr);
    case WHITE_BISHOP:
      return IsDiagonalPieceNear(board, file, rank, df, dr);
    default:
      return false;
  }
}
