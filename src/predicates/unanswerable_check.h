#pragma once
// Does one White man carry a strong check?

#include "board/chessboard.h"

// White to move: the White man on the square has a legal checking move
// (direct by its kind: pawn moves and promotions, knight jumps, slider moves
// onto a clear line to the Black king, the king's castling when the rook
// then checks along the f- or d-file; or discovered: the moves of a man
// other than a queen that leave the line between a White slider and the
// Black king) after which Black cannot take on its destination, the man
// lifted from its origin. A king step counts only when it discovers check.
bool CanFigureGiveUnanswerableCheck(TChessboard* board, int square);
