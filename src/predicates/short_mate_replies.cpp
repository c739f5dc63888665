/*
 * Judges Black's replies by walking them on the child slot, and the promotion case by reading
 * squares alone.
 */
#include "predicates/short_mate_replies.h"

#include "board/evasions.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/search_hooks.h"
#include "predicates/side_move_lists.h"

bool DoAllBlackRepliesAllowShortMate(TChessboard* board) {
  return EveryBlackReplyPasses(board, [](TChessboard* child) {
    const TShortMateHooks& mates = ShortMateHooks(child);
    const int plies = child->m_usPliesLeft;
    // A mate in two takes three plies and a mate in three takes five, so longer questions are
    // skipped when the plies cannot hold them.
    return mates.IsWhiteMateInOne(child) || (plies >= 3 && mates.IsWhiteMateInTwo(child)) ||
           (plies >= 5 && mates.IsWhiteMateInThree(child));
  });
}

bool IsWhiteKingBesidePromotingPawn(const TChessboard* board) {
  const int kf = board->m_cWhiteKingFile, kr = board->m_cWhiteKingRank;
  // Ranks count from 0, so 6 is the seventh rank.
  if (kr < 6) return false;
  for (const int df : {-1, 1}) {
    if (kf + df < 0 || kf + df > 7) continue;
    const int pawn = SquareAt(kf + df, 6);
    if (board->m_ucSquares[pawn] == WHITE_PAWN && board->m_ucSquares[pawn + 8] == EMPTY) return true;
  }
  return false;
}
