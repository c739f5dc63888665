#pragma once
// A short forcing search for White lines that win Black's figures: White
// tries only moves aimed at Black's figures and at seventh-rank promotions,
// Black every reply. Moves are made on the board's child slots; the board
// is unchanged.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Captures of Black figures a White step looks at; further pairs are dropped.
inline constexpr int MATERIAL_WIN_PAIR_CAPACITY = 40;

// White to move (plies odd) or Black (even); balance is White's gain so far.
// Without a list: 1 when the line succeeds, else 0. With a list (White to
// move, room for MAX_MOVES): the number of White moves that start a
// succeeding line, written to it.
int CanWhiteForceMaterialWin(TChessboard* board, int plies, TMove* list, int balance);

// The Black man on the square can take a White pawn of the seventh rank.
bool CanBlackManTakeWhitePawnOnSeventh(TChessboard* board, int square);
// The Black man on the square can come with one move to guard the
// promotion square of a White seventh-rank pawn that could otherwise promote.
bool CanBlackManGuardWhitePromotionSquare(TChessboard* board, int square);
