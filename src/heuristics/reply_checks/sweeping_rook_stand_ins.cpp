/*
 * Counts Black's queens, rooks, bishops and knights, less those standing on kept-blocked squares
 * when the board carries the flag.
 */
#include "heuristics/reply_checks/sweeping_rook_stand_ins.h"

#include "board/special_heuristic_bits.h"
#include "heuristics/reply_checks/reply_check_call.h"

namespace reply_checks {

std::uint8_t CountActiveBlackFigures(const TChessboard* board) {
  int count = BlackQueens(board) + BlackRooks(board) + BlackBishops(board) + BlackKnights(board);
  if (board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) {
    for (const std::uint8_t s : board->m_ucKeptBlockedSquares) {
      // Values above 63 name no square and must not index the board.
      if (s > 63) continue;
      const TFigureCode c = board->m_ucSquares[s];
      if (c == BLACK_QUEEN || c == BLACK_ROOK || c == BLACK_BISHOP || c == BLACK_KNIGHT) --count;
    }
  }
  // A square listed twice is subtracted twice, so the result is held at zero.
  return static_cast<std::uint8_t>(count < 0 ? 0 : count);
}

}  // namespace reply_checks
