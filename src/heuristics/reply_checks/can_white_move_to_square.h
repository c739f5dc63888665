#pragma once
// TODO(Black-reply scorer): the scorer's module owns this test; until it
// lands the checks ask this stand-in, which knows nothing and says no (the
// strict edge block then objects where it might have let a king move pass).

#include "board/chessboard.h"

// Some White man can legally move to (file, rank).
bool CanWhiteMoveToSquare(TChessboard* board, int file, int rank, int flag);
