#pragma once
// Position predicates of the per-reply checks that the candidate filter,
// the root preparation and the heuristic choice ask as well: a drawn
// bishop ending, the White figures frozen by pins, the Black king beside
// its own advanced pawn, whether a Black pawn can move, and a square's
// diagonal mobility. They read the board only.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

// Black has only pawns, all on the a-file or all on the h-file; White has
// only bishops, all on squares of one colour.
bool HasOnlySameColouredWhiteBishops(const TChessboard* board);

// Appends (no square twice) the White rooks, bishops and knights frozen by
// a pin to the White king; queens are never listed.
void CollectPinnedWhitePieces(const TChessboard* board, TShortSquareList* list);

// The Black king below the fifth rank with a Black pawn of the first three
// ranks next to it, or two squares away on the first two ranks where Black
// holds the pawn's square or White does not attack it.
bool IsBlackKingNearOwnAdvancedPawn(const TChessboard* board);

// A Black pawn (0x82) with an empty square below it or a White man
// diagonally below it (no pin, en passant or promotion test).
bool CanAnyBlackPawnMove(const TChessboard* board);

// Along the four diagonals from the square: the empty squares up to the
// first man, and that man's square too when it is Black.
std::uint8_t CountDiagonalMobility(const TChessboard* board, int square);
