#pragma once
// Two tests of the nested searches and the key-figure rule: whether a
// White line piece bears on the Black king through exactly one man (a
// battery behind a White man, or a pin of a Black man that cannot move
// along the line), and a White check that leaves Black only to take its
// last move back or to fill the square it just left.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

namespace reply_checks {

// The White man on the square is a rook or queen on the Black king's file
// or rank, or a bishop or queen on its diagonal, and exactly one man stands
// between them: a White man, or a Black man that cannot move along the line.
bool IsBatteryOrPinAgainstBlackKing(const TChessboard* board, int square);

// White to move after a Black reply: 1 with the check in out[0] when every
// Black answer to it is either the reply taken back (without repeating a
// position of the line) or a move onto the reply's from-square after which
// no Black piece escapes the mate (in one, or in two under SH_SEASNAKE);
// else 0. Moves are made on the child slots.
std::uint8_t FindCheckAllowingOnlyRetreat(TChessboard* board, TMove* out);

}  // namespace reply_checks
