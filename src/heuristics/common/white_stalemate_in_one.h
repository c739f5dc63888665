#pragma once
// Can White, to move, stalemate Black at once?

#include "board/chessboard.h"

// White to move: true when a legal White move found leaves Black not in
// check and without a legal move (a pass counts as a move in one-colour
// play). While Black has a mobile figure only captures and pinning moves
// are looked at, so a false answer may miss a quiet stalemate. False with
// no plies left. The board is handed back unchanged.
bool CanWhiteStalemateInOne(TChessboard* board);
