#pragma once
// The White men that guard the Black king's neighbourhood, and whether Black
// can take them. Square sets are TShortSquareList (a square added only once);
// the routines that fill a set clear it first. Neighbours of the Black king
// are visited in the order (-1,-1), (-1,0), (-1,+1), (0,+1), (+1,+1),
// (+1,0), (+1,-1), (0,-1).

#include "board/chessboard.h"
#include "board/short_square_list.h"

// Squares of the direct, unpinned White attackers (not pawns) of the Black
// king's neighbour squares. Returns set.
TShortSquareList* ListWhiteGuardsOfBlackKingZone(const TChessboard* board, TShortSquareList* set);

// The same, keeping only bishops, rooks and queens.
TShortSquareList* ListWhiteLineGuardsOfBlackKingZone(const TChessboard* board, TShortSquareList* set);

// At most one square: the first lone guard of a neighbour square that Black
// can attack with profit (a queen that can give an uncapturable check passed
// over). Returns set.
TShortSquareList* FindLoneAttackableGuardOfKingZone(TChessboard* board, TShortSquareList* set);

// Black can take one of the men on the listed squares.
bool CanBlackTakeListedMan(const TChessboard* board, const TShortSquareList& set);
