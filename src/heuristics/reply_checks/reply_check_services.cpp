/*
 * Finds the White bishops, rooks and knights pinned to their king by scanning the whole board, so
 * squares are appended in rising order.
 */
#include "heuristics/reply_checks/reply_check_services.h"

#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"

void CollectPinnedWhitePieces(const TChessboard* board, TShortSquareList* list) {
  const int king = board->WhiteKingSquare();
  for (int s = 0; s < 64; ++s) {
    const TFigureCode c = board->m_ucSquares[s];
    if (c != WHITE_BISHOP && c != WHITE_ROOK && c != WHITE_KNIGHT) continue;
    // A pin needs a line shared with the king, so this spares the fuller test.
    if (!board_geometry::AreAligned(s, king)) continue;
    if (IsPinnedToWhiteKing(board, FileOf(s), RankOf(s))) list->Add(static_cast<std::uint8_t>(s));
  }
}

std::int16_t KingZoneAttackBalance(const TChessboard* /*board*/) { return 0; }
