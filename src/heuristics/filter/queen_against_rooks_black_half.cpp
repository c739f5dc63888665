/*
 * Tests Black's replies for the queen-against-rooks search: each must leave a position that
 * CanWhiteWinRookWithQueen wins with one move less.
 */
#include "heuristics/filter/queen_against_rooks_black_half.h"

#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "heuristics/filter/queen_against_rooks_white_half.h"
#include "heuristics/filter/queen_rook_reply_scoring.h"
#include "predicates/side_move_lists.h"

bool DoAllBlackRepliesLose(TChessboard* board, int plies) {
  TMove replies[MAX_MOVES];
  int n = ListBlackRepliesOfSide(board, replies);
  if (plies > 2) {
    // After scoring, only the first kept replies are searched; 255 means the line fails for White
    // at once.
    const std::uint8_t kept = ScoreBlackRepliesSimple(board, static_cast<std::uint8_t>(n), replies);
    if (kept == 255) return false;
    n = kept;
  }
  return EveryListedBlackReplyPasses(board, replies, n, [plies](TChessboard* child) {
    return plies > 1 && !(plies <= 2 && IsBlackMoveDoubtfulSimple(child)) &&
           CanWhiteWinRookWithQueen(child, static_cast<std::uint16_t>(plies - 1));
  });
}
