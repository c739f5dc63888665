#pragma once
// Whether Black can take one of White's figures at once, and whether a
// White capture leaves one where Black can. Asked about White captures
// near the White king.

#include "board/chessboard.h"

// Black can take the White man on `square` now: by the king when White does
// not guard the square (only the king, when another man checks it), or by
// a Black man that may legally take.
bool CanBlackTakeFigureOn(TChessboard* board, int square);
// Some White bishop, rook, queen or knight can be taken by Black now: by
// the Black king when White does not guard it (only the king, when another
// man checks it), or by a Black man that may legally take.
bool IsAnyWhiteFigureCapturableByBlack(TChessboard* board);
// The same, the figure on `square` left out.
bool IsAnyOtherWhiteFigureCapturableByBlack(TChessboard* board, int square);
// With the White capture from -> to played on the squares (a pawn arriving
// on the eighth rank as a queen), some White figure other than a promoted
// one can be taken. The board is unchanged.
bool DoesWhiteMoveLeaveFigureCapturable(TChessboard* board, int from, int to);
