// TODO(per-reply special-heuristic checks): the blocks not built yet pass.
#include "heuristics/reply_checks/reply_check_blocks.h"

namespace reply_checks {

// The call is taken unnamed, so nothing in it can be read or changed: the outcome is Pass for any
// position, and a caller may rely on its reply facts and scores being left as they were.
TBlockOutcome CheckCaptureKnight(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckKeyWhiteFigure(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckReductionToGlobalRegister(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckMainDiagonal(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckSeaSnake(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckSweepingWhiteRook(TReplyCheckCall&) { return TBlockOutcome::Pass; }
TBlockOutcome CheckOneColourPlay(TReplyCheckCall&) { return TBlockOutcome::Pass; }

}  // namespace reply_checks
