/*
 * Compares the position with a queen-and-pawn corner table, and weighs whether White can
 * profitably take the man that moved last. The second test tries a pawn capture first, then the
 * cheapest free attacker, and looks at Black's defenders when that attacker is a queen or king.
 */
#include "heuristics/common/queen_check_patterns.h"

#include "board/attacker_lists.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"

namespace {

struct TCornerPattern {
  int m_iBlackKing, m_iQueen, m_iPawn, m_iKingNear, m_iFree;
};
// The second row mirrors the first across the board, file h becoming a and g becoming b.
constexpr TCornerPattern kCornerPatterns[] = {{H7, F7, G7, G6, G8}, {A7, C7, B7, B6, B8}};

bool IsFreeOfBlackGuards(const TChessboard* board, int square) {
  return !IsSquareAttackedByBlackWithoutKing(board, FileOf(square), RankOf(square));
}

// Exchange values: king 10, pawn 1, bishop 3, rook 5, queen 9, knight 3.
int ExchangeValue(TFigureCode code) {
  switch (KindOf(code)) {
    case KIND_KING:
      return 10;
    case KIND_PAWN:
      return 1;
    case KIND_ROOK:
      return 5;
    case KIND_QUEEN:
      return 9;
    default:
      return 3;
  }
}

// The cheapest entry free to take at once (neither pinned nor behind
// another man; the first of equal value), or -1.
int CheapestFreeAttacker(const TChessboard* board, const TAttackerList& list, int count) {
  int best = -1;
  for (int i = 0; i < count; ++i) {
    if (list[i] & (ATTACKER_PINNED | ATTACKER_BEHIND)) continue;
    const int s = list[i] & ATTACKER_SQUARE_MASK;
    if (best < 0 || ExchangeValue(board->m_ucSquares[s]) < ExchangeValue(board->m_ucSquares[best])) best = s;
  }
  return best;
}

bool IsCoveredByUnpinnedWhitePawn(const TChessboard* board, int square) {
  const int f = FileOf(square), r = RankOf(square);
  // White pawns never stand on the first rank, so nothing below the third can be attacked by one.
  if (r < 2) return false;
  for (const int df : {-1, 1}) {
    if (f + df < 0 || f + df > 7) continue;
    // For e4, index 28, the candidates are 19 and 21, the squares d3 and f3.
    const int pawn = square - 8 + df;
    if (board->m_ucSquares[pawn] == WHITE_PAWN && PinRuleAllowsWhiteMove(board, pawn, square)) return true;
  }
  return false;
}

}  // namespace

bool IsQueenAndPawnCornerMatePattern(const TChessboard* board) {
  for (const TCornerPattern& p : kCornerPatterns) {
    if (board->BlackKingSquare() != p.m_iBlackKing || board->m_ucSquares[p.m_iQueen] != WHITE_QUEEN ||
        board->m_ucSquares[p.m_iPawn] != WHITE_PAWN || board->m_ucSquares[p.m_iFree] != EMPTY)
      continue;
    if (KingDistance(board->WhiteKingSquare(), p.m_iKingNear) > 2) continue;
    if (IsFreeOfBlackGuards(board, p.m_iQueen) && IsFreeOfBlackGuards(board, p.m_iPawn)) return true;
  }
  return false;
}

bool CanWhiteWinMovedPiece(const TChessboard* board) {
  if (board->m_LastMove.IsNull()) return false;
  const int s = board->m_LastMove.m_ucTo;
  if (IsCoveredByUnpinnedWhitePawn(board, s)) return true;
  TAttackerList attackers;
  const int attackerCount = ListWhiteAttackersForExchange(board, FileOf(s), RankOf(s), attackers);
  const int attacker = CheapestFreeAttacker(board, attackers, attackerCount);
  if (attacker < 0) return false;
  const TFigureCode taker = board->m_ucSquares[attacker];
  // A taker worth less than a queen is accepted without looking at the defenders.
  if (ExchangeValue(taker) < 9) return true;
  TAttackerList defenders;
  const int defenderCount = ListBlackAttackersForExchange(board, FileOf(s), RankOf(s), defenders);
  if (defenderCount == 0) return true;
  const int defender = CheapestFreeAttacker(board, defenders, defenderCount);
  // The king has the highest value, so it is the cheapest free defender only when no other is
  // free. Both counts include pinned and rear men: a queen backed by a rook against the king alone
  // gives 1 < 2, a win. If no defender is free, a king as taker still fails, since even a pinned
  // man forbids it the square.
  if (defender >= 0) return board->m_ucSquares[defender] == BLACK_KING && defenderCount < attackerCount;
  // Every defender is pinned or stands behind another: a queen takes safely.
  return KindOf(taker) == KIND_QUEEN;
}
