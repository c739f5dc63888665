#pragma once
// White's moves at a generic node under SH_SEASNAKE: only the moves that
// serve the pattern (pawn captures and advances that keep the Black chain
// locked, captures of the pendulum piece or of a man that just moved, the
// White king's walk to its target squares, a few returning moves), quick
// mates tried on the way, and the pattern's bookkeeping kept in the search
// context. Where the pattern no longer applies the list is every White
// move, SH_SEASNAKE cleared on the node.

#include "board/chessboard.h"
#include "board/heuristics_entry.h"
#include "board/move.h"

namespace sea_snake {

// White to move, SH_SEASNAKE set; moves: room for MAX_MOVES +
// FIGURE_MOVE_ROOM. m_bWon: a mate of White's was shown on the way.
TWhiteNodeMoves GenerateWhiteNodeMoves(TChessboard* board, TMove* moves);

}  // namespace sea_snake
