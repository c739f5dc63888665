#pragma once
// SH_ASSERTBLACKKINGSURROUNDED after a Black reply, the check the
// forced-mate scorer runs in place of the per-reply checks: a Black king
// with many flight squares before and after the reply, and no quick mate
// for White, makes White's line doubtful.

#include "board/chessboard.h"
#include "board/move.h"

// The reply board (its parent the board before the reply): true when the
// reply makes the line doubtful. The mate searches below write nothing to
// the moves log.
bool IsBlackKingSurroundedCheckFailing(TChessboard* child, TMove reply);

// The same answer; on true the moves log's deciding heuristic is set to
// SH_ASSERTBLACKKINGSURROUNDED.
bool IsBlackKingSurroundedCheckFailingLogged(TChessboard* child, TMove reply);
