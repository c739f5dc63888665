#pragma once
// White checks after which the Black king stays boxed in: with the king
// lifted it has fewer than 3 flight squares.

#include "board/chessboard.h"

// White to move: true when White has a double check (the moving man leaves a
// White line piece's line and checks by itself) after which the lifted Black
// king has fewer than 3 flight squares, also after each king step Black can
// answer with. Moves are made on child slots of the board's context.
bool HasDoubleCheckBoxingBlackKing(TChessboard* board);

// White to move: true when some legal White check leaves the Black king
// boxed in after every Black evasion (a mate among them). False with fewer
// than two plies left for the check and the evasion. Moves are made on
// child slots of the board's context.
bool HasWhiteCheckLeavingKingBoxed(TChessboard* board);
