#pragma once
// The quiet counterpart of the mate-by-checks probe: White moves that give
// no check but threaten mate in one, each leaving Black a single defence.

#include "board/chessboard.h"

namespace reply_checks {

// White to move: White mates along such a line (every threat leaving the
// Black king no flight and no Black rook or queen free to move).
bool IsMateByQuietThreatsWithSingleDefences(TChessboard* board);

}  // namespace reply_checks
