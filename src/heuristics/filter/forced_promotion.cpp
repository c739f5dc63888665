/*
 * Tries the White pawns on squares 48 to 55, straight ahead first and then by capture, with the
 * pawn lifted so that lines through its square are open. The after-every-reply test hands this
 * same scan to EveryBlackReplyPasses. The emptied-square test removes a man, refreshes the White
 * king's checker where needed and leaves the verdict to CanWhitePawnPromoteByForce. The lifts are
 * scoped objects, so they end on every return path.
 */
#include "heuristics/filter/forced_promotion.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_promotion_fact.h"

namespace {

// With the promoting pawn off its square: Black cannot take a new piece on t.
bool IsPromotionSquareSafe(TChessboard* board, int t) {
  const int f = FileOf(t), r = RankOf(t);
  // A Black king next to t can take the new piece unless White guards t.
  if (KingDistance(board->BlackKingSquare(), t) <= 1 && !IsSquareAttackedByWhite(board, f, r)) return false;
  std::uint8_t attacker = 0;
  return !FindUnpinnedBlackAttacker(board, f, r, &attacker);
}

// A capture onto a square Black guards still promotes when another White
// pawn covers it and Black has fewer than two attackers of it once that
// pawn is counted out.
bool IsCoveredCaptureSound(TChessboard* board, int t, int coveringPawn) {
  if (!IsSquareCoveredByWhitePawn(board, FileOf(t), RankOf(t))) return false;
  const TSquareLift lift(board, coveringPawn);
  TAttackerList attackers;
  // One attacker is tolerated because the covering pawn can retake; a second could take again.
  return ListUnpinnedBlackAttackersWithKingAndXRays(board, FileOf(t), RankOf(t), attackers) < 2;
}

bool CanPawnPromoteSafely(TChessboard* board, int p) {
  const int f = FileOf(p);
  const std::int8_t checker = board->m_cWhiteKingChecker;
  if (checker != CHECKER_NONE) {
    // A pawn cannot answer a double check, and a checker below 56 is not on the last rank.
    if (checker == CHECKER_DOUBLE || checker < 56) return false;
    // The file tests prevent wrap-around: from square 48, p + 7 would be 55, on the same rank.
    if (!((f > 0 && checker == p + 7) || (f < 7 && checker == p + 9))) return false;
    if (!PinRuleAllowsWhiteMove(board, p, checker)) return false;
    const TSquareLift lift(board, p);
    return IsPromotionSquareSafe(board, checker);
  }
  if (board->m_ucSquares[p + 8] == EMPTY && PinRuleAllowsWhiteMove(board, p, p + 8)) {
    const TSquareLift lift(board, p);
    if (IsPromotionSquareSafe(board, p + 8)) return true;
  }
  for (const int side : {-1, 1}) {
    if (f + side < 0 || f + side > 7) continue;
    const int t = p + 8 + side;
    if (!IsBlack(board->m_ucSquares[t]) || !PinRuleAllowsWhiteMove(board, p, t)) continue;
    const TSquareLift lift(board, p);
    // The covering pawn stands on the far side of t: for p = 50 and side = 1, t is 59 and the
    // cover is 52.
    if (IsPromotionSquareSafe(board, t) || IsCoveredCaptureSound(board, t, p + 2 * side)) return true;
  }
  return false;
}

bool IsOnOpenLineTo(const TChessboard* board, int square, int king) {
  return square != king && board_geometry::LineKind(square, king) != 0 &&
         board_geometry::IsWalkClear(board, square, king);
}

}  // namespace

bool IsSafePromotionAvailable(TChessboard* board) {
  for (int p = 48; p < 56; ++p)
    if (board->m_ucSquares[p] == WHITE_PAWN && CanPawnPromoteSafely(board, p)) return true;
  return false;
}

bool CanWhitePawnPromoteAfterEveryBlackMove(TChessboard* board) {
  return EveryBlackReplyPasses(board, IsSafePromotionAvailable);
}

bool CanWhitePawnPromoteWithSquareEmptied(TChessboard* board, int square) {
  const TFigureCode lifted = board->m_ucSquares[square];
  // Puts every square, count, list and checker back however the test ends.
  const TCountedFigureLift lift(board, square);
  const int wk = board->WhiteKingSquare();
  // Only a man on a clear line to the king, or a knight giving check, can change the check by
  // vanishing; otherwise the stored checker still holds.
  if (IsOnOpenLineTo(board, square, wk) || (lifted == BLACK_KNIGHT && board_geometry::IsKnightJump(square, wk))) {
    std::uint8_t attacker = 0;
    board->m_cWhiteKingChecker = FindBlackAttacker(board, FileOf(wk), RankOf(wk), &attacker)
                                     ? static_cast<std::int8_t>(attacker & 63)
                                     : CHECKER_NONE;
  }
  const int bk = board->BlackKingSquare();
  // White to move with the Black king attacked is no legal position, so the answer is false.
  if (IsOnOpenLineTo(board, square, bk) && board->IsWhiteToMove() &&
      IsSquareAttackedByWhite(board, FileOf(bk), RankOf(bk)))
    return false;
  return CanWhitePawnPromoteByForce(board);
}
