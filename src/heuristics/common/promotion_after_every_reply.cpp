#include "heuristics/common/promotion_after_every_reply.h"

#include "predicates/side_move_lists.h"
#include "predicates/white_promotion_fact.h"

bool DoesEveryBlackReplyLetPawnPromote(TChessboard* board) {
  // Without a legal reply there is nothing to promote after, check or not.
  bool legal = false;
  const bool passes = EveryBlackReplyPasses(board, [&legal](TChessboard* after) {
    legal = true;
    return CanWhitePawnPromoteByForce(after);
  });
  return passes && legal;
}
