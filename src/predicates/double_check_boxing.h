#pragma once
// A double check after which the Black king stays boxed in.

#include "board/chessboard.h"

// White to move: true when White has a double check (the moving man leaves a
// White line piece's line and checks by itself) after which the lifted Black
// king has fewer than 3 flight squares, also after each king step Black can
// answer with. Moves are made on child slots of the board's context.
bool HasDoubleCheckBoxingBlackKing(TChessboard* board);
