#pragma once
// What the kept-figure check asks about the square a kept Black figure
// moved to: can White take it there and still promote, can White take it
// there and mate in two, and does a White pawn decide after Black's last
// piece took on a hanging square.

#include <cstdint>

#include "board/attacker_lists.h"
#include "board/chessboard.h"
#include "board/move.h"

namespace reply_checks {

// The legal captures on the square by White (none while in check from
// elsewhere) and the Black recaptures there (none while in check from
// elsewhere); a pawn reaching the last rank as a knight. out has room for
// ATTACKER_LIST_CAPACITY moves.
std::uint8_t ListWhiteCapturesOnSquare(const TChessboard* board, int square, TMove* out);
std::uint8_t ListBlackRecapturesOnSquare(const TChessboard* board, int square, TMove* out);

// A White capture on the square after which, whatever Black retakes there,
// a White pawn promotes safely (a White pawn on the seventh rank needed).
bool CanWhiteTakeOnSquareKeepingPromotion(TChessboard* board, int square);

// A White move onto the square after which every Black reply allows a mate
// in one.
bool CanWhiteTakeOnSquareAndMateInTwo(TChessboard* board, int square);

// Black's last piece took on a square White attacks and Black does not
// hold: some White pawn will promote.
bool CanWhitePawnWinAfterHangingCapture(TChessboard* board, int square);

// The White pawn on the square promotes against what Black keeps, in the
// moves White has left.
bool WillWhitePawnPromote(TChessboard* board, int square);

}  // namespace reply_checks
