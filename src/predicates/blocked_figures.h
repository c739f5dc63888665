#pragma once
// Is a single figure walled in by its own men? Only the squares next to it
// (or its knight squares) are looked at.

#include "board/chessboard.h"

// True when every neighbour the Black man on the square could step to holds a
// Black man (a pawn: blocked in front with nothing to take; the king, 0xA2
// and an empty square: true).
bool IsBlackFigureBlocked(const TChessboard* board, int file, int rank);

// True when every neighbour the White figure on the square could step to
// holds a White man other than the king. A free diagonal edge square next to
// the Black king that no other White man covers counts as held. The square
// is emptied for that attack test and written back.
bool IsWhiteFigureBlocked(TChessboard* board, int square);

// True when every knight square of the square on the board holds a Black man
// other than the Black king.
bool IsKnightSquareBoxedInByBlackMen(const TChessboard* board, int file, int rank);
