/*
 * Grades Black pawns in one pass. Each pawn gets its White attackers counted, is judged winnable
 * from those attackers and its pawn guards, and only a winnable pawn on the three lowest ranks is
 * asked whether Black can still save it. The distances from the White king are kept for attacked
 * and unattacked pawns alike. Trial captures run on a copy of the board.
 */
#include "heuristics/filter/black_pawn_census.h"

#include "board/attacker_lists.h"
#include "board/board_summary.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/black_forced_reply_tests.h"
#include "predicates/square_guarding.h"

namespace {

bool IsGuardedByBlackPawn(const TChessboard* board, int p) {
  const int f = FileOf(p), r = RankOf(p);
  // Guards stand one rank higher, where the top rank holds no pawns. A pawn on 36 is guarded from
  // 43 or 45.
  if (r >= 6 || board->m_ucFigureCounts[FC_BLACK_PAWNS] == 0) return false;
  for (const int df : {-1, 1}) {
    if (f + df < 0 || f + df > 7) continue;
    const int guard = SquareAt(f + df, r + 1);
    // A guard that its pin keeps from capturing on p does not count.
    if (board->m_ucSquares[guard] == BLACK_PAWN && PinRuleAllowsBlackMove(board, guard, p)) return true;
  }
  return false;
}

bool HasWhitePawnBelowBeside(const TChessboard* board, int p) {
  const int f = FileOf(p), r = RankOf(p);
  if (r <= 1) return false;
  for (const int df : {-1, 1})
    if (f + df >= 0 && f + df <= 7 && board->m_ucSquares[SquareAt(f + df, r - 1)] == WHITE_PAWN) return true;
  return false;
}

// Tries Black's rescues in turn: the pawn captures, it steps to a tenable square, or Black
// otherwise moves or guards it. Only when all fail is it lost.
bool IsWinnablePawnLost(TChessboard* board, int p) {
  const int f = FileOf(p), r = RankOf(p);
  for (const int df : {-1, 1}) {
    if (f + df < 0 || f + df > 7) continue;
    const int t = SquareAt(f + df, r - 1);
    if (IsWhite(board->m_ucSquares[t]) && board->m_ucSquares[t] != WHITE_KING && PinRuleAllowsBlackMove(board, p, t))
      return false;
  }
  const int below = p - 8;
  if (board->m_ucSquares[below] == EMPTY && PinRuleAllowsBlackMove(board, p, below)) {
    // The pawn is lifted so that it does not hide the square below from a White slider higher on
    // the file.
    const TSquareLift lift(board, p);
    if (!IsSquareAttackedByWhiteScanning(board, f, r - 1) || IsSquareAttackedByBlack(board, f, r - 1)) return false;
  }
  return !CanBlackMoveOrGuardManOnSquare(board, FileOf(p), RankOf(p));
}

}  // namespace

std::uint8_t SurveyAttackableBlackPawns(TChessboard* board, std::uint8_t* attacked, std::uint8_t* winnable,
                                        std::uint8_t* nearestFreePawn, std::uint8_t* nearestUnguardedPawn,
                                        std::uint8_t* attackedLow, std::uint8_t* winnableLow, std::uint8_t* lostLow,
                                        const TShortSquareList* list) {
  *attacked = *winnable = *attackedLow = *winnableLow = *lostLow = 0;
  *nearestFreePawn = *nearestUnguardedPawn = 8;
  std::uint8_t total = 0;
  const int count = list != nullptr ? list->m_ucCount : 64;
  for (int i = 0; i < count; ++i) {
    const int p = list != nullptr ? list->m_ucSquares[i] : i;
    // A listed square may no longer hold a pawn, and values from 64 up would read past the board.
    if (p >= 64 || board->m_ucSquares[p] != BLACK_PAWN) continue;
    const int f = FileOf(p), r = RankOf(p);
    TAttackerList attackers;
    int k = ListUnpinnedWhiteAttackers(board, f, r, attackers);
    const bool whiteKingNext = KingDistance(board->WhiteKingSquare(), p) == 1;
    // The king is added by hand, so the returned total includes it.
    if (whiteKingNext) ++k;
    total = static_cast<std::uint8_t>(total + k);
    const bool guarded = IsGuardedByBlackPawn(board, p);
    const bool low = p <= 23;
    if (k > 0) {
      ++*attacked;
      if (low) ++*attackedLow;
      // If the king is the sole attacker the list is empty and attackers[0] must not be read.
      const int attacker = whiteKingNext && k == 1 ? board->WhiteKingSquare() : attackers[0];
      // A White pawn attacker is enough even against a pawn guard. Otherwise the pawn must lack a
      // pawn guard and face two attackers, or one whose capture the Black king cannot answer and
      // which lets no other pawn promote.
      const bool winnablePawn = HasWhitePawnBelowBeside(board, p) || (!guarded && k >= 2) ||
                                (!guarded && k == 1 && KingDistance(board->BlackKingSquare(), p) != 1 &&
                                 IsBlackPawnCaptureSafe(board, attacker, p));
      if (winnablePawn) {
        ++*winnable;
        if (low) {
          ++*winnableLow;
          if (IsWinnablePawnLost(board, p)) ++*lostLow;
        }
      }
    }
    const int w = KingDistance(board->WhiteKingSquare(), p);
    // This distance also requires the Black king to be away from the pawn. With White's king 3
    // steps off and Black's beside the pawn, only the second minimum can drop to 3.
    if (w < *nearestFreePawn && !guarded && KingDistance(board->BlackKingSquare(), p) > 1)
      *nearestFreePawn = static_cast<std::uint8_t>(w);
    if (w < *nearestUnguardedPawn && !guarded) *nearestUnguardedPawn = static_cast<std::uint8_t>(w);
  }
  return total;
}

bool IsBlackPawnCaptureSafe(TChessboard* board, int from, int pawn) {
  for (int q = 8; q < 16; ++q) {
    if (q == pawn || board->m_ucSquares[q] != BLACK_PAWN) continue;
    const int f = FileOf(q);
    // At most three arrivals exist: a pawn on 12 may take on 3 or 5 and push to 4.
    int targets[3];
    int n = 0;
    if (f > 0 && IsWhite(board->m_ucSquares[q - 9])) targets[n++] = q - 9;
    if (board->m_ucSquares[q - 8] == EMPTY) targets[n++] = q - 8;
    if (f < 7 && IsWhite(board->m_ucSquares[q - 7])) targets[n++] = q - 7;
    for (int i = 0; i < n; ++i) {
      // The capture played on a copy: the caller's board stays as it was.
      TChessboard after = *board;
      const TFigureCode man = after.m_ucSquares[from];
      LiftFigureFromSquare(&after, pawn);
      LiftFigureFromSquare(&after, from);
      PutFigure(&after, pawn, man);
      const int bk = after.BlackKingSquare();
      // The promoting pawn leaves its square too, so White lines running through it count as
      // guarding the arrival square.
      const TSquareLift lift(&after, q);
      if (!IsSquareAttackedByWhiteScanning(&after, FileOf(targets[i]), RankOf(targets[i])) &&
          !IsSquareAttackedByWhite(&after, FileOf(bk), RankOf(bk)))
        return false;
    }
  }
  return true;
}
