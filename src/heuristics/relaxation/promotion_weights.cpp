/*
 * Adjusts the material sums of both sides by what their pawns can soon become. Black's side is a
 * plain look at its second-rank pawns, while White's rests on a forced-promotion test that splits
 * by the side to move. With White to move the seventh rank is tried before the sixth, from cheap
 * square tests to trial moves on a child slot; with Black to move the question goes to a test over
 * the replies. Pawns are lifted from the board during some attack tests, so that lines through
 * their squares open.
 */
#include "heuristics/relaxation/promotion_weights.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/promotion_after_every_reply.h"
#include "heuristics/common/white_attack_tests.h"
#include "predicates/black_checking_moves.h"
#include "predicates/promotion_chances.h"
#include "predicates/side_move_lists.h"
#include "predicates/square_guarding.h"
#include "predicates/white_promotion_fact.h"

namespace {

constexpr int SEVENTH = 6, SIXTH = 5, EIGHTH = 7;
constexpr std::int16_t PROMOTION_GAIN = 8;
constexpr std::int16_t LOST_QUEEN = 7;
constexpr int BLACK_PAWN_STEP_BONUS = 2;

// With the promoting pawn off: the promotion square is not next to the
// Black king unless White guards it, and no unpinned Black man takes there.
bool IsPromotionSquareSafe(TChessboard* board, int pawn, int target) {
  // With the pawn on e7 off, a White rook on e1 guards e8, and a Black rook on e1 attacks it.
  TSquareLift lift(board, pawn);
  const int f = FileOf(target), r = RankOf(target);
  if (KingDistance(target, board->BlackKingSquare()) == 1 && !IsSquareAttackedByWhiteScanning(board, f, r))
    return false;
  std::uint8_t taker;
  return !FindUnpinnedBlackAttacker(board, f, r, &taker);
}

// A capture that fails the square test is still good when a second White
// pawn two files aside covers the square and leaves Black at most one taker.
bool IsCaptureBackedBySecondPawn(TChessboard* board, int pawn, int target) {
  // For e7 taking on d8 the partner is a pawn on c7. A pawn on g7 is looked at too, but it covers
  // only f8 and h8, so it does not pass the cover test by itself.
  for (const int df : {-2, 2}) {
    const int f = FileOf(pawn) + df;
    if (!OnBoard(f, SEVENTH)) continue;
    const int second = SquareAt(f, SEVENTH);
    if (board->m_ucSquares[second] != WHITE_PAWN) continue;
    TSquareLift lift(board, pawn);
    if (!IsSquareCoveredByWhitePawn(board, FileOf(target), RankOf(target))) continue;
    // Both pawns are off now, so Black men lined up behind either square count as takers as well.
    // A single taker can be answered by the second pawn's recapture; with two, Black could take
    // again.
    TSquareLift secondLift(board, second);
    TAttackerList takers;
    if (ListUnpinnedBlackAttackersWithKingAndXRays(board, FileOf(target), RankOf(target), takers) < 2) return true;
  }
  return false;
}

bool CanSeventhRankPawnPromote(TChessboard* board, int pawn) {
  const bool inCheck = board->m_cWhiteKingChecker != CHECKER_NONE;
  const int f = FileOf(pawn);
  // The plain step is tried only out of check. In check the captures below must take the checker
  // itself, and the caller falls back on CanWhitePawnPromote if none does.
  if (!inCheck && board->m_ucSquares[pawn + 8] == EMPTY && PinRuleAllowsWhiteMove(board, pawn, pawn + 8) &&
      IsPromotionSquareSafe(board, pawn, pawn + 8))
    return true;
  for (const int df : {-1, 1}) {
    if (!OnBoard(f + df, EIGHTH)) continue;
    const int target = pawn + 8 + df;
    if (!IsBlack(board->m_ucSquares[target]) || board->m_ucSquares[target] == BLACK_KING) continue;
    if (inCheck && board->m_cWhiteKingChecker != target) continue;
    if (!PinRuleAllowsWhiteMove(board, pawn, target)) continue;
    if (IsPromotionSquareSafe(board, pawn, target) || IsCaptureBackedBySecondPawn(board, pawn, target)) return true;
  }
  return false;
}

// The Black king on the eighth rank beside the pawn's file cannot stop a
// pawn whose two squares in front White covers and Black does not reach.
bool IsSixthRankPawnEscorted(TChessboard* board, int pawn) {
  const int f = FileOf(pawn);
  // For a pawn on e6 the king must stand on d8 or f8.
  if (board->m_cBlackKingRank != EIGHTH || std::abs(board->m_cBlackKingFile - f) != 1) return false;
  if (IsPinnedToWhiteKing(board, f, SIXTH)) return false;
  {
    // The lift lets a rook behind the pawn, say on e1 with the pawn on e6, count as covering both
    // e7 and e8.
    TSquareLift lift(board, pawn);
    if (!IsSquareAttackedByWhiteScanning(board, f, SEVENTH) || !IsSquareAttackedByWhiteScanning(board, f, EIGHTH))
      return false;
  }
  std::uint8_t attacker;
  return !FindBlackAttacker(board, f, SEVENTH, &attacker) && !FindBlackAttacker(board, f, EIGHTH, &attacker);
}

// A step or capture to the seventh rank below a free promotion square that
// Black can neither guard nor answer by a check.
bool CanSixthRankPawnBreakThrough(TChessboard* board, int pawn) {
  const int f = FileOf(pawn);
  for (const int df : {0, -1, 1}) {
    if (!OnBoard(f + df, SEVENTH)) continue;
    const int landing = SquareAt(f + df, SEVENTH);
    const TFigureCode there = board->m_ucSquares[landing];
    if (df == 0 ? there != EMPTY : (!IsBlack(there) || there == BLACK_KING)) continue;
    // The pawn must be able to go straight on from its landing square, so a man in front of it
    // rules the step out before a move is made.
    if (board->m_ucSquares[landing + 8] != EMPTY) continue;
    if (IsSquareAttackedByBlack(board, f + df, SEVENTH)) continue;
    // The slot is filled afresh for each candidate, since the trial move changes it. Without a
    // slot nothing can be proved and the answer is no.
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    TMove move = MakeMove(pawn, landing);
    if (MakeWhiteMove(child, move) != MAKE_MOVE_MADE) continue;
    // Black is to move on the child: the promotion square must be unattacked now, must stay out of
    // reach of a guard for one reply, and Black must have no check that gains time.
    if (IsSquareAttackedByBlack(child, f + df, EIGHTH)) continue;
    if (CanAnyBlackFigureComeToGuardSquare(child, f + df, EIGHTH)) continue;
    if (!HasBlackCheckingMove(child)) return true;
  }
  return false;
}

bool WhitePromotesWithWhiteToMove(TChessboard* board) {
  const bool inCheck = board->m_cWhiteKingChecker != CHECKER_NONE;
  for (int s = SquareAt(0, SEVENTH); s <= SquareAt(7, SEVENTH); ++s)
    if (board->m_ucSquares[s] == WHITE_PAWN && CanSeventhRankPawnPromote(board, s)) return true;
  if (inCheck) return CanWhitePawnPromote(board);
  // A sixth-rank pawn needs two White moves to promote, so one ply is too short.
  if (board->m_usPliesLeft <= 1) return false;
  for (int s = SquareAt(0, SIXTH); s <= SquareAt(7, SIXTH); ++s) {
    if (board->m_ucSquares[s] != WHITE_PAWN) continue;
    if (IsSixthRankPawnEscorted(board, s) || CanSixthRankPawnBreakThrough(board, s)) return true;
  }
  return false;
}

bool WhitePromotesAfterEveryBlackReply(TChessboard* board) {
  // Without White pawns the costly run through the replies is skipped.
  return board->m_ucFigureCounts[FC_WHITE_PAWNS] != 0 && DoesEveryBlackReplyLetPawnPromote(board);
}

}  // namespace

std::int16_t AddBlackPromotionWeight(const TChessboard* board, std::int16_t blackMaterial) {
  int count = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (board->m_ucSquares[s] != BLACK_PAWN) continue;
    // The break relies on the squares coming in ascending order; the next test keeps s - 8 on the
    // board.
    if (s > H2) break;
    if (s < A2) continue;
    const TFigureCode front = board->m_ucSquares[s - 8];
    // Black's own king in front does not count as a block.
    bool promotes = front == EMPTY || front == BLACK_KING;
    for (const int df : {-1, 1})
      if (!promotes && OnBoard(FileOf(s) + df, 0) && IsWhite(board->m_ucSquares[s - 8 + df])) promotes = true;
    count += promotes;
  }
  // A pawn counts once however many ways it has: material 10 with two such pawns gives 14.
  return static_cast<std::int16_t>(blackMaterial + BLACK_PAWN_STEP_BONUS * count);
}

bool DoesWhitePromoteByForce(TChessboard* board) {
  return board->IsWhiteToMove() ? WhitePromotesWithWhiteToMove(board) : WhitePromotesAfterEveryBlackReply(board);
}

std::int16_t AddWhitePromotionWeight(TChessboard* board, std::int16_t whiteMaterial) {
  int result = whiteMaterial;
  if (DoesWhitePromoteByForce(board)) result += PROMOTION_GAIN;
  // Both changes can apply together: 12 with a forced promotion and a lost queen becomes 12 + 8 -
  // 7 = 13. With two queens the loss is not asked.
  if (board->m_ucFigureCounts[FC_WHITE_QUEENS] == 1 && IsWhiteQueenLost(board)) result -= LOST_QUEEN;
  return static_cast<std::int16_t>(result);
}
