/*
 * Picks the capture generator by the figure code on a square, and builds the whole side's list by
 * running that choice over the board in square order.
 */
#include "predicates/white_captures.h"

#include "board/board_geometry.h"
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
      // The bishop captures start at out + n so that they do not overwrite the rook captures, and
      // the count covers both.
      return static_cast<std::uint8_t>(n + AppendWhiteBishopCaptures(board, square, out + n));
    }
    case WHITE_KNIGHT:
      return AppendWhiteKnightCaptures(board, f, r, out);
    default:
      return 0;
  }
}

int ListWhiteCapturesOfSide(const TChessboard* board, TMove* out) {
  int n = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (!IsWhite(board->m_ucSquares[s])) continue;
    TMove captures[FIGURE_CAPTURES_CAPACITY];
    const int k = GenerateWhiteCaptures(board, s, captures);
    // Captures beyond MAX_MOVES are dropped, not written past the end.
    for (int i = 0; i < k && n < MAX_MOVES; ++i) out[n++] = captures[i];
  }
  return n;
}
