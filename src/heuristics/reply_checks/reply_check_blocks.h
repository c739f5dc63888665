#pragma once
// The blocks of the per-reply checks, one per special heuristic, in the
// order the frame runs them (per_reply_checks.cpp). Each reads the call's
// board after the Black reply and tells the frame how to go on.

#include "heuristics/common/reply_check_call.h"

namespace reply_checks {

// Runs before the check gate; never accepts.
TBlockOutcome CheckThreeMovesToMate(TReplyCheckCall& call);

// Blocks 1 to 20.
TBlockOutcome CheckSaveQueenOrRook(TReplyCheckCall& call);
TBlockOutcome CheckKeptFigures(TReplyCheckCall& call);
TBlockOutcome CheckPromotedQueen(TReplyCheckCall& call);
TBlockOutcome CheckPromotedFigure(TReplyCheckCall& call);
TBlockOutcome CheckKeyLine(TReplyCheckCall& call);
TBlockOutcome CheckKeyDiagonal(TReplyCheckCall& call);
TBlockOutcome CheckBlackQueenCheckingTwice(TReplyCheckCall& call);
TBlockOutcome CheckNoFigureLost(TReplyCheckCall& call);
TBlockOutcome CheckKingsNear(TReplyCheckCall& call);
TBlockOutcome CheckKingNearCorner(TReplyCheckCall& call);
TBlockOutcome CheckKingOnTheEdge(TReplyCheckCall& call);
TBlockOutcome CheckKingWithinExtendedEdge(TReplyCheckCall& call);
TBlockOutcome CheckBlackKingSurrounded(TReplyCheckCall& call);
TBlockOutcome CheckCaptureKnight(TReplyCheckCall& call);
TBlockOutcome CheckKeyWhiteFigure(TReplyCheckCall& call);
TBlockOutcome CheckReductionToGlobalRegister(TReplyCheckCall& call);
TBlockOutcome CheckMainDiagonal(TReplyCheckCall& call);
TBlockOutcome CheckSeaSnake(TReplyCheckCall& call);
TBlockOutcome CheckSweepingWhiteRook(TReplyCheckCall& call);
TBlockOutcome CheckOneColourPlay(TReplyCheckCall& call);

}  // namespace reply_checks
