#include "predicates/white_captures.h"

#include "board/move_generators.h"

std::uint8_t GenerateWhiteCaptures(const TChessboard* board, int square, TMove* out) {
  const int f = FileOf(square);
  const int r = RankOf(square);
  switch (board->m_ucSquares[square]) {
    case WHITE_KING:
      return GenerateWhiteKingCaptures(board, f, r, out);
    case WHITE_PAWN:
      return AppendWhitePawnCaptures(board, f, r, out);
    case WHITE_ROOK:
      return AppendWhiteRookCaptures(board, square, out);
    case WHITE_BISHOP:
      return AppendWhiteBishopCaptures(board, square, out);
    case WHITE_QUEEN: {
      const std::uint8_t n = AppendWhiteRookCaptures(board, square, out);
      return static_cast<std::uint8_t>(n + AppendWhiteBishopCaptures(board, square, out + n));
    }
    case WHITE_KNIGHT:
      return AppendWhiteKnightCaptures(board, f, r, out);
    default:
      return 0;
  }
}
