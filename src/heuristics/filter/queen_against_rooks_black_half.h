#pragma once
// The Black half of the small queen-against-rooks search: every Black reply
// loses within the plies.

#include "board/chessboard.h"

// Black to move. A reply cut as doubtful, or one after which White does not
// win within plies - 1, gives false; with no reply, true only when Black is
// mated.
bool DoAllBlackRepliesLose(TChessboard* board, int plies);
