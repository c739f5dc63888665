#pragma once
// A fixed-depth test that White forces mate, or a queen promotion Black
// cannot take at once, within four more White moves. Black's replies are
// all searched; a doubtful reply answers no.

#include "board/chessboard.h"

// Black to move: every reply (a pass in one-colour play) lets White go on
// with the forcing line; with no reply, true only when Black is in check.
bool AllBlackRepliesAllowForcedQueenWin(TChessboard* board);
