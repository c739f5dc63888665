#pragma once
// Can White, to move, stalemate Black at once?

#include "board/chessboard.h"

// White to move: a legal White move leaves Black not in check and without a
// legal move (a pass counts as a move in one-colour play). False with no
// plies left.
bool CanWhiteStalemateInOne(TChessboard* board);
