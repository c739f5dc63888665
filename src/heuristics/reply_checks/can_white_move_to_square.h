#pragma once
// TODO(reduced scorers): a service of the Black-reply scorer that rests on
// the reduced scorers' defender test; until that lands the checks and the
// filter ask this stand-in, which knows nothing and says no (the strict
// edge block then objects where it might have let a king move pass).

#include "board/chessboard.h"

// Some White man can legally move to (file, rank).
bool CanWhiteMoveToSquare(TChessboard* board, int file, int rank, int flag);
