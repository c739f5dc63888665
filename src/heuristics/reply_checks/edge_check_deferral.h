#pragma once
// The edge blocks' objection put off for a number of moves.

#include "heuristics/common/reply_check_call.h"

namespace reply_checks {

// The objection put off for the settings' number of moves D: Doubtful when
// no Black officer is left to change the balance (nor a pawn, where pawns
// count) and no White pawn is within D ranks of promoting; else Pass, the
// reply marked and the check deferred until D moves have passed.
TBlockOutcome DeferEdgeObjection(TReplyCheckCall& call);

}  // namespace reply_checks
