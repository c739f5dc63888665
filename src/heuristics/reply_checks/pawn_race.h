#pragma once
// Pawn races the kings-near block lets pass: a White pawn runs home before
// the moves run out, against a bare Black king or after White takes Black's
// last man.

#include "board/chessboard.h"

namespace reply_checks {

// White to move.
bool CanWhiteWinByPawnRace(TChessboard* board);
// board: after a White move.
bool IsPawnRaceWonForWhite(const TChessboard* board);

}  // namespace reply_checks
