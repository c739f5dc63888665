#pragma once
// The check gate of the per-reply checks: a reply that checks the White
// king is answered by something other than a king move.

#include "board/chessboard.h"

namespace reply_checks {

// White to move and in check: a White man other than the king can take the
// checker, interpose, or take a checking pawn en passant, under the pin
// rule. Never under a double check.
bool CanWhiteParryCheckWithoutKing(TChessboard* board);

}  // namespace reply_checks
