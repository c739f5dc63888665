#pragma once
// Does a White pawn promote by force whatever Black replies?

#include "board/chessboard.h"

// Black to move: Black has a reply, and after each (a doubtful one fails)
// a White pawn promotes by force.
bool DoesEveryBlackReplyLetPawnPromote(TChessboard* board);
