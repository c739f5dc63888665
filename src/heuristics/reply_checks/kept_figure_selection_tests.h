#pragma once
// The tests FindFiguresNotToUnblock asks about single Black figures: next
// to a blocked figure, on the key White figure's line, a rook enclosed or a
// knight stuck, the squares a figure can reach, and a forcing White line
// that leaves Black a single defence. None changes the board it is given.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/short_square_list.h"

namespace reply_checks {

// Per square: non-zero for a Black figure found blocked.
using TBlockedFlags = std::uint8_t[64];

// A neighbour (diagonal for a bishop-kind man, straight for a rook-kind
// one) or a knight's square (a Black knight) holds a blocked figure.
bool IsSquareNextToBlockedFigure(const TChessboard* board, int file, int rank, const TBlockedFlags& blocked);
// A blocked figure of at least the value of the man on the square could
// step next to it by its own kind's move.
bool IsNextToBlockedFigureOfEqualValue(const TChessboard* board, int square, const TBlockedFlags& blocked);
// Under SH_KEYWHITEFIGURE: the man stands between the key figure and the
// Black king on a line it cannot move along.
bool IsOnKeyWhiteFigureLine(const TChessboard* board, int file, int rank);
// The rook's straight neighbours hold Black men, or at most one is empty
// with an edge or a Black man beyond it.
bool IsRookEnclosedByBlackMen(const TChessboard* board, int file, int rank);
// No jump of the knight reaches the Black king's square or a usable square.
bool IsBlackKnightStuck(TChessboard* board, int file, int rank);

// The squares the Black man on the square can reach by a legal move (with
// White to move: after a pass, or after White's first legal evasion).
using TDestinations = TSquareList<64>;
TDestinations ListBlackFigureDestinations(TChessboard* board, int square);

// Black to move after a White move: 1 with the move when exactly one reply
// escapes White's short mates, 2 when none does, 0 otherwise.
std::uint8_t FindSingleBlackDefenceBeyondChecks(TChessboard* board, TMove* out);
// A White move after which Black has no defence, or only a king move, or
// (checked) a single defence after which the line goes on.
bool FindForcingWhiteLine(TChessboard* board, TMove* out);

}  // namespace reply_checks
