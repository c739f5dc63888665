#pragma once
// Small predicates that many board predicates share: whether a Black man
// has a move that does not lose it, the cheapest White taker in an exchange
// list, and the Black queen's lines after a move.

#include <cstdint>

#include "board/attacker_lists.h"
#include "board/chessboard.h"

// Black to move: the Black man on the square has a move (captures and en
// passant only when capturesOnly) that MakeBlackMove accepts on the child
// slot and that is doubtful, or after which the man cannot be taken for
// free, no queen line is opened and White has no mate in one. False on a
// board without plies left.
bool HasSafeBlackMoveOfFigure(TChessboard* board, int square, bool capturesOnly);

// Square of the cheapest attacker of an exchange list, the first on a tie;
// entries behind another attacker are skipped; a pinned entry counts only
// when the pin no longer holds once the man on manSquare (the Black man
// that moves away) has left. 255 when none counts.
std::uint8_t PickCheapestWhiteAttacker(const TChessboard* board, const std::uint8_t* list, std::uint8_t count,
                                       int manSquare);

// After a White move: some Black queen attacks the move's destination, or
// sees through its origin to a White slider of that line.
bool DoesLastMoveExposeToBlackQueen(const TChessboard* board);

// After a Black move: Black has exactly one queen, the square the move left
// lies on one of her diagonals, and White can take her.
bool IsBlackQueenLineOpenedByLastMove(TChessboard* board);
