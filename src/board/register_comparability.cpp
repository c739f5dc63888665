#include "board/register_comparability.h"

#include "board/figure_codes.h"
#include "board/line_rights.h"

namespace {

// The castlings the squares show (king and rook on their home squares) are
// exactly those the line still allows.
bool CastlingRightsAgree(const TChessboard* board) {
  return CastlingsAtHome(board) == CastlingRightsFromHistory(board);
}

}  // namespace

bool IsRegisterComparable(const TChessboard* board) {
  // Step 1: no en passant capture may be open.
  if (CanTakeEnPassantNow(board)) return false;
  // Steps 2 and 3: the castlings the squares show must be the ones the line allows.
  return CastlingRightsAgree(board);
}
