#pragma once
// How free is Black? Counts of Black men with a legal move, and whether Black
// can move without losing at once. With White to move they answer for the
// position after a White pass (made on the child slot, White's check
// ignored). After a White pass in check, the man giving that check counts as
// able to move.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

// Number of Black men with a legal move. Without countPawnPushes, a pawn
// 0x82 counts only by a capture or en passant. Their squares go into the
// list when one is given.
std::uint8_t CountMobileBlackFigures(TChessboard* board, bool countPawnPushes, TShortSquareList* out = nullptr);

// The Black queens, rooks, bishops and knights with a legal move, those in
// use in the kept-blocked list of SH_DONTLETFIGUREUNBLOCK left out.
std::uint8_t CountActiveBlackFigures(TChessboard* board);

// 1 when some Black man other than a pawn 0x82 (and other than the king
// where kingCounts is false) has a legal move, else 0.
std::uint8_t HasMobileBlackNonPawnFigure(TChessboard* board, bool kingCounts = true);

// True when some Black man has a move that make-move accepts and after which
// the line is doubtful, or the moved man cannot be taken for free, no queen
// line opens and White has no mate in one.
bool CanBlackMoveAfterWhitePass(TChessboard* board);
