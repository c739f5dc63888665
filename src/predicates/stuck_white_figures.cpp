/*
 * Finds White figures that cannot get out. A figure is first put to IsWhiteFigureBlocked; only a
 * knight goes on to a second test, in which each of its jump squares must be closed. Whether a
 * square is closed depends on what stands there and, for an empty square or a Black pawn, on
 * attack, recapture and support.
 */
#include "predicates/stuck_white_figures.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/figure_codes.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/blocked_figures.h"
#include "predicates/white_king_neighbourhood.h"

namespace {

// A White pawn that cannot take a Black man on a forward diagonal within
// the pin rule.
bool CanWhitePawnTake(const TChessboard* board, int square) {
  const int f = FileOf(square), r = RankOf(square);
  if (r >= 7) return false;
  for (const int df : {-1, 1}) {
    if (!OnBoard(f + df, r + 1)) continue;
    const int to = SquareAt(f + df, r + 1);
    if (IsBlack(board->m_ucSquares[to]) && board->m_ucSquares[to] != BLACK_KING &&
        PinRuleAllowsWhiteMove(board, square, to))
      return true;
  }
  return false;
}

// A Black pawn diagonally above the square may take on it within the pin
// rule.
bool CanBlackPawnTakeBack(const TChessboard* board, int square) {
  const int f = FileOf(square), r = RankOf(square);
  for (const int df : {-1, 1}) {
    if (!OnBoard(f + df, r + 1)) continue;
    const int from = SquareAt(f + df, r + 1);
    if (board->m_ucSquares[from] == BLACK_PAWN && PinRuleAllowsBlackMove(board, from, square)) return true;
  }
  return false;
}

bool IsKnightSquareClosed(TChessboard* board, int t) {
  const TFigureCode code = board->m_ucSquares[t];
  const int f = FileOf(t), r = RankOf(t);
  if (code == WHITE_PAWN)
    return r < 7 && board->m_ucSquares[t + 8] != EMPTY && KindOf(board->m_ucSquares[t + 8]) == KIND_PAWN &&
           !CanWhitePawnTake(board, t);
  if (code == WHITE_KING) return !WhiteKingHasFreeNeighbourSquare(board);
  // Asks the plain blocked test, not IsWhiteFigureStuck, so two knights a jump apart cannot send
  // the code round in circles.
  if (IsWhite(code)) return IsWhiteFigureBlocked(board, t);
  if (IsBlack(code) && code != BLACK_PAWN && code != BLACK_KING) return false;
  if (!IsSquareAttackedByBlack(board, f, r)) return false;
  // A pawn taking on rank 6 would have to stand on rank 7, where Black has none, hence the limit.
  if (r < 6 && board->m_ucFigureCounts[FC_BLACK_PAWNS] != 0 && CanBlackPawnTakeBack(board, t)) return true;
  TAttackerList attackers;
  // An unpinned knight that asks is itself in this list, so a count of 1 means no other man
  // supports the jump.
  return ListUnpinnedWhiteAttackersWithKing(board, f, r, attackers) <= 1;
}

}  // namespace

bool IsWhiteFigureStuck(TChessboard* board, int square) {
  if (IsWhiteFigureBlocked(board, square)) return true;
  if (board->m_ucSquares[square] != WHITE_KNIGHT) return false;
  const int f = FileOf(square), r = RankOf(square);
  // Jumps off the board count as closed; one open square frees the knight.
  for (const TStep& d : KNIGHT_STEPS)
    if (OnBoard(f + d.df, r + d.dr) && !IsKnightSquareClosed(board, SquareAt(f + d.df, r + d.dr))) return false;
  return true;
}

std::uint8_t CountBlockedWhiteFigures(TChessboard* board) {
  int n = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (IsWhite(code) && code != WHITE_KING && code != WHITE_PAWN && IsWhiteFigureStuck(board, s)) ++n;
  }
  return static_cast<std::uint8_t>(n);
}
