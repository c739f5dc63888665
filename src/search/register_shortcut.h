#pragma once
// The root loops' shortcut: a White move whose every Black answer the
// registers already know to be lost.

#include "board/chessboard.h"
#include "board/move.h"

// White to move. Writes to *out the first White move whose Black replies all
// lose by the registers within the remaining plies less 2, or the empty move
// (all four bytes 0): with fewer than 10 root plies, too few plies left, or
// where castling or en-passant rights that the registers cannot tell apart
// matter. Returns *out.
TMove FindMatingMoveViaRegisters(TChessboard* board, TMove* out);
