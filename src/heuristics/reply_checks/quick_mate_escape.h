#pragma once
// Has Black, after a White move, a reply that escapes a quick mate: one the
// per-reply checks object to, or after which White has no short mate?

#include "board/chessboard.h"

namespace reply_checks {

// Black to move: true when some reply escapes. Asked under the plain
// heuristics: SH_FINDFORCEDMATE is taken out of the board's word for the
// test and put back (the word and its key as before).
bool CanBlackEscapeQuickMate(TChessboard* board);
// The reply loop under the board's word as it stands.
bool CanBlackEscapeQuickMateLoop(TChessboard* board);

}  // namespace reply_checks
