#pragma once
// The forced line after a Black reply when White has exactly one safe
// checking move: that move, Black's only answer (the king's single flight or
// the single interposition), then a mate in one or two.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

namespace reply_checks {

// White to move: the forced line ends in mate.
bool IsMateForcedByOnlySafeMove(TChessboard* board);

// White's only safe checking move, after which Black has at most one answer
// (flights and interpositions together); written to *out.
bool FindOnlySafeMoveWithOneReply(TChessboard* board, TMove* out);

// Black's interpositions between the checker and the king, walking from the
// checker; a pawn that reaches the first rank gives its four promotions.
// Room for 4 x 6 x INTERPOSER_CAPACITY moves; returns the count.
int ListBlackInterpositions(const TChessboard* board, int checker, int king, TMove* out);

}  // namespace reply_checks
