#include "board/register_comparability.h"

#include "board/figure_codes.h"
#include "board/line_rights.h"

namespace {

// The castlings the squares show (king and rook on their home squares) are
// exactly those the line still allows.
bool CastlingRightsAgree(const TChessboard* board) {
  const TFigureCode* sq = board->m_ucSquares;
  std::uint8_t shown = 0;
  if (sq[E1] == WHITE_KING && sq[H1] == WHITE_ROOK) shown |= CASTLE_WHITE_SHORT;
  if (sq[E1] == WHITE_KING && sq[A1] == WHITE_ROOK) shown |= CASTLE_WHITE_LONG;
  if (sq[E8] == BLACK_KING && sq[H8] == BLACK_ROOK) shown |= CASTLE_BLACK_SHORT;
  if (sq[E8] == BLACK_KING && sq[A8] == BLACK_ROOK) shown |= CASTLE_BLACK_LONG;
  return shown == CastlingRightsFromHistory(board);
}

}  // namespace

bool IsRegisterComparable(const TChessboard* board) {
  // Step 1: no en passant capture may be open.
  if (CanTakeEnPassantNow(board)) return false;
  // Steps 2 and 3: the castlings the squares show must be the ones the line allows.
  return CastlingRightsAgree(board);
}
