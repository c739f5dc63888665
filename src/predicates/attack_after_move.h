#pragma once
// Attack tests on the position after a move, played in place and undone.

#include "board/chessboard.h"
#include "board/move.h"

// Plays the move on the board's squares (castling rook and en passant
// included), asks IsSquareAttackedByBlackWithoutKing for the square and
// restores the board exactly.
bool IsSquareAttackedByBlackAfterMove(TChessboard* board, int file, int rank, TMove move);
