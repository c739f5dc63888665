/*
 * Answers yes-or-no questions about a position after Black's reply without searching, from the
 * board, its attacker lists and the boards before it in the line. The history questions follow
 * m_pParent: one step back is the position before the reply, two steps back the one after Black's
 * previous move. The promotion questions share one path, in which the scan offers each
 * seventh-rank move to a rule that combines the safety of the target, the cover by a second pawn
 * and the pin.
 */
#include "heuristics/reply_checks/promotion_predicates.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"
#include "board/solve_control.h"
#include "board/square_attacks.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/reply_check_call.h"
#include "predicates/white_pin_freeze.h"

namespace reply_checks {

namespace {

// Each traced board is two plies from the next, so this reaches back 33 Black moves at most.
constexpr int kTraceDepth = 33;
constexpr int kQueenCheckLinks = 3;

}  // namespace

// Outside the strict rules the answer is false only if the piece was frozen by a pin and White can
// really retake: with more than one attacker, with a single one that is not the king, or with the
// king on a square Black does not attack.
bool IsCapturedWhitePieceLost(TChessboard* board) {
  const int t = board->m_LastMove.m_ucTo;
  if (HeuristicSettingsOf(board).m_bDontLetPromotedStrict) return true;
  // The pin is looked up on the parent board, because on this one the captured piece is already
  // gone.
  if (board->m_pParent == nullptr || !IsWhiteFigureFrozenByPin(board->m_pParent, FileOf(t), RankOf(t))) return true;
  TAttackerList takers;
  const int n = ListWhiteAttackersForExchange(board, FileOf(t), RankOf(t), takers);
  if (n == 0) return true;
  if (n >= 2 || board->m_ucSquares[takers[0] & ATTACKER_SQUARE_MASK] != WHITE_KING) return false;
  return IsSquareAttackedByBlack(board, FileOf(t), RankOf(t));
}

// A position outside the two endings, or one where Black lacks a queen or pawns, also gives true,
// so true does not prove that the king is confined.
bool IsBlackKingConfinedInQueenEnding(TChessboard* board) {
  const TChessboard* b = board;
  // The other White officers must number fewer than Black's queens and rooks together: against a
  // queen and a rook White may have one besides its queen.
  const bool loneQueen = WhiteQueens(b) == 1 && WhitePawns(b) == 0 &&
                         WhiteRooks(b) + WhiteBishops(b) + WhiteKnights(b) <= BlackRooks(b) + BlackQueens(b) - 1;
  const bool lonePawn = WhitePawns(b) == 1 && CountWhiteOfficers(b) == 0;
  if (!loneQueen && !lonePawn) return true;
  if (BlackQueens(b) == 0 || BlackPawns(b) == 0) return true;
  const int n = CountBlackKingFlightsKingLifted(board);
  const bool checked = b->m_cWhiteKingChecker != CHECKER_NONE;
  if (n >= 3) return false;
  // The fewer the flights, the weaker the demand: two need the kings within three squares and
  // White not in check, one needs only the latter, and none needs nothing more.
  if (n == 2) return KingsDistance(b) <= 3 && !checked;
  if (n == 1) return !checked;
  return true;
}

// Follows the man backwards from square to square until a move turns out to have been made by a
// pawn. If a pawn goes e2-e1 and the new queen then e1-e5, the question about e5 moves on to e1,
// and two plies earlier the board before e2-e1 shows a pawn on e2. At the root the line is
// followed only in position analysis.
bool IsPromotedBlackFigureOnSquare(const TChessboard* board, int square) {
  if (board->m_usPliesLeft == board->m_usRootPlies && (board->m_pParent == nullptr || !IsPositionAnalysis(board)))
    return false;
  const TChessboard* parent = board->m_pParent;
  if (parent == nullptr) return false;
  int s = square;
  const TMove last = board->m_LastMove;
  if (last.m_ucTo == s) {
    if (parent->m_ucSquares[last.m_ucFrom] == BLACK_PAWN) return true;
    s = last.m_ucFrom;
  }
  // Black's earlier moves, two plies at a time.
  int boards = 0;
  for (const TChessboard* x = parent->m_pParent; x != nullptr && x->m_pParent != nullptr && boards < kTraceDepth;
       x = x->m_pParent->m_pParent, ++boards) {
    const TMove m = x->m_LastMove;
    if (m.m_ucTo != s || m.IsNull()) continue;
    if (x->m_pParent->m_ucSquares[m.m_ucFrom] == BLACK_PAWN) return true;
    s = m.m_ucFrom;
  }
  return false;
}

bool IsBlackQueenCheckingRepeatedly(const TChessboard* board, int /*count*/) {
  if (board->m_cWhiteKingChecker == CHECKER_NONE) return false;
  const TChessboard* p = board;
  for (int link = 0; link < kQueenCheckLinks; ++link) {
    if (board->m_ucSquares[p->m_LastMove.m_ucTo] != BLACK_QUEEN) return false;
    const TChessboard* q = p->m_pParent != nullptr ? p->m_pParent->m_pParent : nullptr;
    if (q == nullptr || q->m_pParent == nullptr) return false;
    const std::int8_t checker = q->m_cWhiteKingChecker;
    if (checker != CHECKER_DOUBLE && checker != p->m_LastMove.m_ucFrom) return false;
    p = q;
  }
  return true;
}

bool IsPromotionTargetSafe(TChessboard* board, int target) {
  const int f = FileOf(target), r = RankOf(target);
  if (KingDistance(target, board->BlackKingSquare()) == 1 && !IsSquareAttackedByWhite(board, f, r)) return false;
  std::uint8_t taker;
  return !FindUnpinnedBlackAttacker(board, f, r, &taker);
}

// For a pawn on e7 taking on d8, the only other pawn that can cover is the one on c7. It is lifted
// so that Black's lines through it are counted. With one Black attacker at most, the c7 pawn
// retakes and promotes in its turn.
bool IsCoveredPromotionCapture(TChessboard* board, int pawn, int target) {
  if (FileOf(target) == FileOf(pawn)) return false;
  const int f = FileOf(target), r = RankOf(target);
  if (!IsSquareCoveredByWhitePawn(board, f, r)) return false;
  // The other pawn that covers the target, lifted as well.
  for (const int side : {-1, 1}) {
    const int other = target - 8 + side;
    if (FileOf(target) + side < 0 || FileOf(target) + side > 7 || other == pawn) continue;
    if (board->m_ucSquares[other] != WHITE_PAWN) continue;
    TSquareLift lifted(board, other);
    TAttackerList attackers;
    return ListUnpinnedBlackAttackersWithKingAndXRays(board, f, r, attackers) <= 1;
  }
  return false;
}

bool DoesPawnPinAllow(const TChessboard* board, int pawn, int target) {
  return PinRuleAllowsWhiteMove(board, pawn, target);
}

bool HasUnansweredSeventhRankPromotion(TChessboard* board) {
  return ScanSeventhRankPromotions(board, [&](int pawn, int target) {
    if (!IsPromotionTargetSafe(board, target)) return IsCoveredPromotionCapture(board, pawn, target);
    return DoesPawnPinAllow(board, pawn, target);
  });
}

bool HasSafeWhitePromotion(TChessboard* board) {
  const TChessboard* parent = board->m_pParent;
  // The parent's last move is White's own. The queen count excludes the case where Black's reply
  // has left White without a queen.
  if (WhiteQueens(board) != 0 && parent != nullptr && parent->m_LastMove.PromotionKind() == KIND_QUEEN) return true;
  return HasUnansweredSeventhRankPromotion(board);
}

bool CanWhitePawnPromoteUnanswered(TChessboard* board, int /*flag*/) {
  // The state flag is asked here instead of White's last move, so the promotion may lie further
  // back.
  if (WhiteQueens(board) != 0 && (board->m_usStateFlags & SF_WHITE_QUEEN_PROMOTED)) return true;
  return HasUnansweredSeventhRankPromotion(board);
}

}  // namespace reply_checks
