#pragma once
// The two forms of the SH_KEEPKINGONTHEEDGE block (king_on_edge_block.cpp
// picks one): the strict form objects to the Black king's moves themselves,
// the lenient form to a king that leaves the edge, with the dynamic
// relaxations and the deferred check.

#include "heuristics/common/reply_check_call.h"

namespace reply_checks {

TBlockOutcome CheckKingMoveStrictly(TReplyCheckCall& call);
TBlockOutcome CheckOtherBlackMoveStrictly(TReplyCheckCall& call);
TBlockOutcome CheckKingStaysOnEdge(TReplyCheckCall& call);

// The searches of the strict form, each by the plies left; a mate accepts
// the position, none finds it doubtful.
TBlockOutcome RunNinePlySearch(TChessboard* board);
TBlockOutcome RunFivePlySearch(TChessboard* board);
TBlockOutcome RunOneReplySearch(TChessboard* board);
TBlockOutcome RunShortCheckSearch(TChessboard* board);

}  // namespace reply_checks
