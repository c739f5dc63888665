// TODO(per-reply special-heuristic checks): the blocks not built yet pass.
#include "heuristics/reply_checks/reply_check_blocks.h"

namespace reply_checks {

TBlockOutcome CheckPromotedQueen(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckPromotedFigure(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckKeyLine(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckKeyDiagonal(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckBlackQueenCheckingTwice(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckNoFigureLost(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckKingsNear(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckKingNearCorner(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckKingOnTheEdge(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckKingWithinExtendedEdge(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckBlackKingSurrounded(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckCaptureKnight(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckKeyWhiteFigure(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckReductionToGlobalRegister(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckMainDiagonal(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckSeaSnake(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckSweepingWhiteRook(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckOneColourPlay(TReplyCheckCall&) { return TBlockOutcome::Pass; }

}  // namespace reply_checks
