#pragma once
// The tests that excuse the move of a Black man promoted in the line: White's
// attack is strong enough that the promoted man's move does not matter.
// Both promoted-man blocks run them (promoted_man_blocks.cpp).

#include "heuristics/common/reply_check_call.h"

namespace reply_checks {

// The short mate search by the plies left: in one; in two (cached, or
// plain when White is in check); in three (cached, or by a check on the
// second move when White is in check), on the copy capped at 5 plies
// where more remain.
bool IsShortMateByDepth(TChessboard* board);

// The Black king cannot flee: it stands in a corner, has no flight (with
// the king lifted), or a single one White can cover by unmasking a line.
bool IsPromotedManFlightTestPassed(TChessboard* board);

// The escape sequences: Pass when the promoted man's move is excused,
// Doubtful when it is not.
TBlockOutcome RunPromotedManEscapeTests(TReplyCheckCall& call, bool strict);

}  // namespace reply_checks
