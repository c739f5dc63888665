#pragma once
// Whether White's king and one figure catch the dangerous Black pawns: a
// small exact search over the catching man's own moves against every Black
// reply. Moves are made on the board's child slots; the board is unchanged.

#include "board/chessboard.h"
#include "board/short_square_list.h"

// The White man on manSquare (the king or a figure) takes the Black pawn on
// pawnSquare within the plies (3 with White to move, 2 with Black to move),
// whatever Black does.
bool CanWhiteManCatchBlackPawn(TChessboard* board, int pawnSquare, int manSquare, int plies);

// Exactly two of the listed squares hold Black pawns, and the king catches
// one within its reach while White's figure catches the other.
bool CanWhiteCatchBothBlackPawns(TChessboard* board, const TShortSquareList* list);
