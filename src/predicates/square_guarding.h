#pragma once
// Can Black, with one move, bring a man to bear on a square: by landing where
// it attacks the square (or on it), or by stepping off a line and unmasking a
// Black slider behind it? A fast approximation: pins are respected, and for
// the king White's attacks, but no move is played, Black's check is not
// judged and en passant is ignored.

#include "board/chessboard.h"

// True when the Black man on fromSquare can come to guard targetSquare with
// one move. The king is lifted for its attack tests and written back.
bool CanBlackFigureComeToGuardSquare(TChessboard* board, int fromSquare, int targetSquare);

// True when some Black man other than one on the square can come to guard it;
// men frozen by a pin are skipped.
bool CanAnyBlackFigureComeToGuardSquare(TChessboard* board, int file, int rank);
