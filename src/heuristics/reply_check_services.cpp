/*
 * Finds the White bishops, rooks and knights pinned to their king, and counts the squares next to
 * him that he could step to.
 */
#include "heuristics/reply_check_services.h"

#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"

void CollectPinnedWhitePieces(const TChessboard* board, TShortSquareList* list) {
  const int king = board->WhiteKingSquare();
  for (int s = 0; s < 64; ++s) {
    const TFigureCode c = board->m_ucSquares[s];
    if (c != WHITE_BISHOP && c != WHITE_ROOK && c != WHITE_KNIGHT) continue;
    // A man on no common line with the king cannot be pinned, so the pin test is spared.
    if (!board_geometry::AreAligned(s, king)) continue;
    if (IsPinnedToWhiteKing(board, FileOf(s), RankOf(s))) list->Add(static_cast<std::uint8_t>(s));
  }
}

std::int16_t KingZoneAttackBalance(const TChessboard* /*board*/) { return 0; }

std::uint8_t CountWhiteKingFreeNeighbourSquares(const TChessboard* board) {
  const int king = board->WhiteKingSquare();
  int count = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = FileOf(king) + df, r = RankOf(king) + dr;
      // A square held by a Black man stays in the count, as the king may take there if it is
      // unguarded.
      if ((df == 0 && dr == 0) || !OnBoard(f, r) || IsWhite(board->m_ucSquares[SquareAt(f, r)])) continue;
      if (!IsSquareAttackedByBlack(board, f, r)) ++count;
    }
  return static_cast<std::uint8_t>(count);
}
