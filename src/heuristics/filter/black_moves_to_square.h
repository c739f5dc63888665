#pragma once
// Black moves onto one square and whether a Black man can move at all: the
// Black side of the filter's safety tests.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// The Black moves that end on the square, pseudo-legal as to pins and the
// king's target (make-move refuses the illegal ones); under check only the
// king step, unless the square is the checker's or lies between. Room for
// MAX_MOVES; returns the count.
std::uint8_t ListBlackMovesToSquare(const TChessboard* board, int square, TMove* out);

// The Black man on (file, rank) has a legal move (the capture-only pawn and
// any other code: no).
bool CanBlackManMove(TChessboard* board, int file, int rank);
