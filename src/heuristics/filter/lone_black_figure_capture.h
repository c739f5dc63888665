#pragma once
// Whether White can win Black's one figure instead of playing a candidate:
// a capture of it that keeps the candidate's destination guarded and that
// Black cannot answer by covering that square. Both routines make moves on
// the board's child slot (a caller keeping its own child there saves it).

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// The board has White to move; the move is a White candidate, not made.
bool CanWhiteWinLoneBlackFigure(TChessboard* board, TMove move);

// Black to move: some reply leaves Black covering the square (or takes the
// man there safely, or cuts the line as doubtful).
bool CanBlackDefendSquareAfterReply(TChessboard* board, int square);
