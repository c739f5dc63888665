#include "predicates/white_promotion_fact.h"

#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "predicates/black_checking_moves.h"
#include "predicates/promotion_chances.h"
#include "predicates/side_move_lists.h"
#include "predicates/square_guarding.h"

namespace {

constexpr int SEVENTH_RANK = 6;
constexpr int LAST_RANK = 7;

bool CanBlackTake(TChessboard* board, int square) {
  return CanBlackCaptureOnSquare(board, FileOf(square), RankOf(square));
}

// The capture of a Black man on target by the lifted seventh-rank pawn:
// safe, or covered by the other pawn with Black short of attackers.
bool IsPromotionCaptureAnswered(TChessboard* board, int pawn, int target, int coverFile) {
  if (!PinRuleAllowsWhiteMove(board, pawn, target)) return false;
  if (!CanBlackTake(board, target)) return true;
  if (coverFile < 0 || coverFile > 7 || !IsSquareCoveredByWhitePawn(board, FileOf(target), RankOf(target)))
    return false;
  const TCountedFigureLift cover(board, SquareAt(coverFile, SEVENTH_RANK));
  TAttackerList attackers;
  return ListUnpinnedBlackAttackersWithKingAndXRays(board, FileOf(target), RankOf(target), attackers) < 2;
}

bool DoesSeventhRankPawnPromote(TChessboard* board, int pawn) {
  const int checker = board->m_cWhiteKingChecker;
  const int file = FileOf(pawn);
  if (checker != CHECKER_NONE) {
    if (checker < 56 || checker > 63 || (FileOf(checker) - file != 1 && file - FileOf(checker) != 1)) return false;
    const TCountedFigureLift lift(board, pawn);
    return !CanBlackTake(board, checker) && PinRuleAllowsWhiteMove(board, pawn, checker);
  }
  const TCountedFigureLift lift(board, pawn);
  const int front = pawn + 8;
  if (board->m_ucSquares[front] == EMPTY && !CanBlackTake(board, front) && PinRuleAllowsWhiteMove(board, pawn, front))
    return true;
  if (file > 0 && IsBlack(board->m_ucSquares[front - 1]) &&
      IsPromotionCaptureAnswered(board, pawn, front - 1, file - 2))
    return true;
  return file < 7 && IsBlack(board->m_ucSquares[front + 1]) &&
         IsPromotionCaptureAnswered(board, pawn, front + 1, file + 2);
}

}  // namespace

std::uint8_t FindSafePromotingWhitePawn(TChessboard* board) {
  for (int pawn = 48; pawn < 56; ++pawn)
    if (board->m_ucSquares[pawn] == WHITE_PAWN && DoesSeventhRankPawnPromote(board, pawn))
      return static_cast<std::uint8_t>(pawn);
  return NO_SQUARE;
}

namespace {

// The sixth-rank rule, pawn by pawn.
bool SixthRankBreakThrough(TChessboard* board, TBlackCheckTest checks) {
  for (int pawn = 40; pawn < 48; ++pawn) {
    if (board->m_ucSquares[pawn] != WHITE_PAWN) continue;
    const int file = FileOf(pawn);
    const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
    if (kr == LAST_RANK && (kf == file - 1 || kf == file + 1)) {
      const TCountedFigureLift lift(board, pawn);
      std::uint8_t attacker;
      if (IsSquareAttackedByWhite(board, file, SEVENTH_RANK) && IsSquareAttackedByWhite(board, file, LAST_RANK) &&
          PinRuleAllowsWhiteMove(board, pawn, pawn + 8) && !FindBlackAttacker(board, file, SEVENTH_RANK, &attacker) &&
          !FindBlackAttacker(board, file, LAST_RANK, &attacker))
        return true;
    }
    // Whatever the Black king's square, the pawn's own steps are tried next.
    int targets[3], n = 0;
    for (const int side : {-1, 1}) {
      if (file + side < 0 || file + side > 7) continue;
      if (IsBlack(board->m_ucSquares[pawn + 8 + side]) && board->m_ucSquares[pawn + 16 + side] == EMPTY)
        targets[n++] = pawn + 16 + side;
    }
    if (board->m_ucSquares[pawn + 8] == EMPTY && board->m_ucSquares[pawn + 16] == EMPTY) targets[n++] = pawn + 16;
    for (int i = 0; i < n; ++i) {
      const int target = targets[i], below = target - 8;
      if (IsSquareAttackedByBlack(board, FileOf(below), RankOf(below))) continue;
      TChessboard* child = CopyIntoChildSlot(board);
      if (child == nullptr) return false;
      TMove move = MakeMove(pawn, below);
      if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
      if (!IsSquareAttackedByBlack(child, FileOf(target), LAST_RANK) &&
          !CanAnyBlackFigureComeToGuardSquare(child, FileOf(target), LAST_RANK) &&
          (checks == TBlackCheckTest::Ignored || !HasBlackCheckingMove(child)))
        return true;
    }
  }
  return false;
}

}  // namespace

bool CanSixthRankWhitePawnBreakThrough(TChessboard* board, TBlackCheckTest checks) {
  return SixthRankBreakThrough(board, checks);
}

namespace {

// Black to move: White has a pawn, Black a reply, and after every reply
// White promotes by force; a doubtful reply gives false.
bool DoesEveryBlackReplyAllowPromotion(TChessboard* board, TBlackCheckTest checks) {
  if (board->m_ucFigureCounts[FC_WHITE_PAWNS] == 0 || board->m_usPliesLeft == 0) return false;
  return EveryBlackReplyPasses<TNoLegalReply::Fails>(
      board, [checks](TChessboard* child) { return CanWhitePawnPromoteByForce(child, checks); });
}

// The promotion of the pawn onto p stands: next to the Black king White
// guards p, and no other unpinned Black man can take there (the pawn
// lifted); with the pawn back no pin against the White king is broken.
bool IsPromotionAccepted(TChessboard* board, int pawn, int p) {
  {
    const TCountedFigureLift lift(board, pawn);
    const int f = FileOf(p), r = RankOf(p);
    if (KingDistance(board->BlackKingSquare(), p) == 1 && !IsSquareAttackedByWhite(board, f, r)) return false;
    std::uint8_t taker;
    if (FindUnpinnedBlackAttacker(board, f, r, &taker)) return false;
  }
  return PinRuleAllowsWhiteMove(board, pawn, p);
}

bool CanSeventhRankPawnPromoteNow(TChessboard* board) {
  const int checker = board->m_cWhiteKingChecker;
  for (int pawn = 48; pawn < 56; ++pawn) {
    if (board->m_ucSquares[pawn] != WHITE_PAWN) continue;
    const int file = FileOf(pawn);
    for (const int side : {0, -1, 1}) {
      if (file + side < 0 || file + side > 7) continue;
      const int p = pawn + 8 + side;
      if (checker != CHECKER_NONE) {
        // Only the capture of a single checker on the last rank.
        if (side == 0 || checker != p) continue;
      } else if (side == 0 ? board->m_ucSquares[p] != EMPTY
                           : !IsBlack(board->m_ucSquares[p]) || board->m_ucSquares[p] == BLACK_KING) {
        continue;
      }
      if (IsPromotionAccepted(board, pawn, p)) return true;
    }
  }
  return false;
}

}  // namespace

bool CanWhitePawnPromoteByForce(TChessboard* board, TBlackCheckTest checks) {
  if (!board->IsWhiteToMove()) return DoesEveryBlackReplyAllowPromotion(board, checks);
  if (CanSeventhRankPawnPromoteNow(board)) return true;
  if (board->m_cWhiteKingChecker != CHECKER_NONE) return CanWhitePawnPromote(board);
  // An escort beside the Black king that fails leaves the pawn its steps.
  return board->m_usPliesLeft > 1 && SixthRankBreakThrough(board, checks);
}

bool HasWhitePromotionFact(TChessboard* board) {
  if (!board->IsWhiteToMove()) return DoesEveryBlackReplyAllowPromotion(board, TBlackCheckTest::Asked);
  if (FindSafePromotingWhitePawn(board) != NO_SQUARE) return true;
  if (board->m_cWhiteKingChecker != CHECKER_NONE) return CanWhitePawnPromote(board);
  return board->m_usPliesLeft != 1 && CanSixthRankWhitePawnBreakThrough(board);
}
