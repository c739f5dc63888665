#pragma once
// Services of White's candidate generation that make-move's look-ahead asks.
//
// TODO(White candidate generation): the real search of checks that force
// mate replaces this; until then none is found, so the SH_KEYWHITEFIGURE
// look-ahead drops that heuristic.

#include "board/chessboard.h"
#include "board/move.h"

// White to move: collects into `out` (room for MAX_MOVES) the checking moves
// after which every Black reply is answered by a mate; true when one exists.
bool FindChecksForcingMate(TChessboard* board, TMove* out);
