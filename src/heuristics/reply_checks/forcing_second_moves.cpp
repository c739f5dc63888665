/*
 * Static tests, with no reply searched, of whether a White move just made is forcing and whether
 * White can take a checking man. The forcing tests read the board after the move; the capture test
 * also needs its parent, still unchanged.
 */
#include "heuristics/reply_checks/forcing_second_moves.h"

#include "board/attacker_lists.h"
#include "board/legal_move_counts.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/reply_checks/battery_and_retreat.h"

namespace reply_checks {

bool IsCaptureFormingBatteryOrPin(const TChessboard* after, TMove move) {
  const TChessboard* before = after->m_pParent;
  // The parent shows what stood on the destination, so en passant, landing on an empty square,
  // does not count.
  if (before == nullptr || move.IsNull() || before->m_ucSquares[move.m_ucTo] == EMPTY) return false;
  if (IsSquarePinnedToBlackKing(after, move.m_ucTo)) return true;
  const TFigureCode mover = after->m_ucSquares[move.m_ucTo];
  return (mover & (KIND_BISHOP | KIND_ROOK)) != 0 && IsBatteryOrPinAgainstBlackKing(after, move.m_ucTo);
}

bool IsSafeQueenPromotion(TChessboard* after, TMove move) {
  if (move.PromotionKind() != KIND_QUEEN) return false;
  const int to = move.m_ucTo;
  if (KingDistance(to, after->BlackKingSquare()) == 1) {
    // With the Black king on e7 and the queen on e8, a White rook on e1 guards e8 only once the
    // king is lifted. The lift ends with this block, so the pin test below sees the king again.
    TSquareLift king(after, after->BlackKingSquare());
    if (!IsSquareAttackedByWhiteScanning(after, FileOf(to), RankOf(to))) return false;
  }
  std::uint8_t taker;
  return !FindUnpinnedBlackAttacker(after, FileOf(to), RankOf(to), &taker);
}

bool IsForcingSecondMove(TChessboard* after, TMove move) {
  return after->m_cBlackKingChecker != CHECKER_NONE || IsCaptureFormingBatteryOrPin(after, move) ||
         IsSafeQueenPromotion(after, move);
}

bool CanWhiteCaptureChecker(TChessboard* board) {
  const std::int8_t checker = board->m_cWhiteKingChecker;
  // A discovered check fails here, since the checker is not the man that moved.
  if (checker == CHECKER_NONE || checker == CHECKER_DOUBLE || checker != board->m_LastMove.m_ucTo) return false;
  const int f = FileOf(checker), r = RankOf(checker);
  if (KingDistance(checker, board->WhiteKingSquare()) == 1) {
    TSquareLift king(board, board->WhiteKingSquare());
    if (!IsSquareAttackedByBlack(board, f, r)) return true;
  }
  std::uint8_t taker;
  return FindUnpinnedWhiteAttacker(board, f, r, &taker);
}

}  // namespace reply_checks
