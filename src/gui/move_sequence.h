#pragma once
// A numbered line of moves (1.e4 e5 2.Nf3) played from a board, keeping the
// redo lists in step with every move made. GUI thread only.

#include <string_view>

#include "board/chessboard.h"

// The board after the last move; the board itself for a text of blanks;
// null for an empty text or when any move fails, and then the redo lists
// are as before and the positions reached are gone.
TChessboard* PlayMoveSequence(TChessboard* board, std::string_view text);
