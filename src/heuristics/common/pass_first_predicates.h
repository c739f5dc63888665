#pragma once
// Questions about one side asked on any board: when the other side is to
// move, it passes first (a null move on the board's child slot) and the
// question is asked there. A side in check cannot pass: a question that
// would need a Black pass while Black is in check answers "no" (false, 0),
// instead of asking the same position again.
//
// Black's men are asked after a White pass, which is made whether or not
// White is in check; after a pass in check the man giving that check counts
// as a man with a (safe) move.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

// Black men other than plain pawns (the king and capture-only pawns
// included) with a safe move; counting ends at 2.
std::uint8_t CountBlackMenWithSafeMove(TChessboard* board);
// Black figures (no king, no plain pawn) with a safe move. Under
// SH_DONTLETFIGUREUNBLOCK a kept-blocked man counts only when its list
// square is also in the list's dynamic part.
std::uint8_t CountFreeBlackFiguresWithSafeMove(TChessboard* board);
// 1 when a Black figure (no king, no plain pawn) has a legal move, else 0.
std::uint8_t HasMobileBlackFigure(TChessboard* board);
// The number of Black men with a legal move; their squares go into the list
// when one is given (the caller clears it; squares listed already stay once).
std::uint8_t ListMobileBlackMen(TChessboard* board, TShortSquareList* out);
// A legal White check whose to-square Black cannot take with the checking
// man lifted from its from-square.
bool HasWhiteCheckOntoSafeSquare(TChessboard* board);
// A check by the White man on the square after which the man is safe.
bool CanWhiteManGiveSafeCheck(TChessboard* board, int square);
