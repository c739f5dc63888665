/*
 * Counts the White king's free neighbour squares by testing each adjacent square on the board.
 */
#include "heuristics/scorer/reply_scorer_services.h"

#include "board/board_geometry.h"
#include "board/square_attacks.h"

std::uint8_t CountWhiteKingFreeNeighbourSquares(const TChessboard* board) {
  const int king = board->WhiteKingSquare();
  int count = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = FileOf(king) + df, r = RankOf(king) + dr;
      // Skips the king's own square and the edge before the lookup; a Black man's square still
      // counts if unattacked.
      if ((df == 0 && dr == 0) || !OnBoard(f, r) || IsWhite(board->m_ucSquares[SquareAt(f, r)])) continue;
      if (!IsSquareAttackedByBlack(board, f, r)) ++count;
    }
  return static_cast<std::uint8_t>(count);
}
