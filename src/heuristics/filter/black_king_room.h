#pragma once
// How much room the Black king would have after a White move: the spread
// of the squares it can walk to.

#include "board/chessboard.h"

// CountDistinctFilesOrRanksOfList on the board with the move from -> to
// played on the squares. The board is unchanged.
int MeasureBlackKingRoomAfterMove(TChessboard* board, int from, int to);
