/*
 * Looks for a queen move that checks from a square touching the Black king where the queen cannot
 * be taken. The checking moves of one queen are listed from the geometry alone, then stripped of
 * illegal ones, and the rest are tested for contact, cover and Black takers. The first move that
 * passes all the tests settles the answer.
 */
#include "heuristics/reply_checks/protected_contact_check.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/evasions.h"
#include "board/move.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"

namespace reply_checks {

namespace {

// Queen moves from the square that check the Black king (the queen's own
// square counted as occupied).
std::uint8_t ListQueenChecks(const TChessboard* board, int square, TMove* out) {
  const int king = board->BlackKingSquare();
  std::uint8_t n = 0;
  for (int d = 0; d < 8; ++d) {
    const TStep step = d < 4 ? LINE_STEPS_N_S_E_W[d] : DIAGONAL_STEPS_NE_NW_SE_SW[d - 4];
    for (int f = FileOf(square) + step.df, r = RankOf(square) + step.dr; OnBoard(f, r); f += step.df, r += step.dr) {
      const int to = SquareAt(f, r);
      const TFigureCode there = board->m_ucSquares[to];
      if (IsWhite(there)) break;
      // A target counts when it shares a line or diagonal with the king and nothing stands between
      // them. A Black man on the target may be taken, but the walk ends there.
      if (to != king && board_geometry::LineKind(to, king) != 0 && board_geometry::IsWalkClear(board, to, king))
        out[n++] = TMove{static_cast<std::uint8_t>(square), static_cast<std::uint8_t>(to), 0, 0};
      if (there != EMPTY) break;
    }
  }
  return n;
}

}  // namespace

bool HasProtectedContactCheck(TChessboard* board, int square) {
  // A queen has at most 27 moves on an empty board, so 32 entries are enough.
  TMove checks[32];
  std::uint8_t n = ListQueenChecks(board, square, checks);
  n = DropIllegalWhiteMoves(board, checks, n);
  for (int i = 0; i < n; ++i) {
    const int to = checks[i].m_ucTo;
    if (KingDistance(to, board->BlackKingSquare()) != 1) continue;
    // The queen is lifted from its old square so that it does not count as its own guard, while a
    // White man behind it on the line does.
    TSquareLift lifted(board, square);
    std::uint8_t taker;
    if (IsSquareAttackedByWhiteScanning(board, FileOf(to), RankOf(to)) &&
        !FindUnpinnedBlackAttacker(board, FileOf(to), RankOf(to), &taker))
      return true;
  }
  return false;
}

bool CanWhiteQueenGiveProtectedContactCheck(TChessboard* board) {
  if (board->m_ucFigureCounts[FC_WHITE_QUEENS] == 0) return false;
  if (board->m_bWhiteListsValid) return HasProtectedContactCheck(board, board->m_ucWhiteQueen);
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_QUEEN && HasProtectedContactCheck(board, s)) return true;
  return false;
}

}  // namespace reply_checks
