#pragma once
// Quicker-mate probes run with SH_KEEPKINGONTHEEDGE forced on in its lenient
// form (corners counted, no dynamic relaxation) while the Black king stands
// on or next to the edge; the board's word, key and flag and the thread's
// edge settings come back as they were, an exception included.

#include "board/chessboard.h"

namespace reply_checks {

// White to move: a mate within min(plies, 11) plies.
bool LookForQuickerMateUpTo11PliesOnEdge(TChessboard* board);
// The same within min(plies, 9) plies.
bool LookForQuickerMateUpTo9PliesOnEdge(TChessboard* board);

}  // namespace reply_checks
