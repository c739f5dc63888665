#pragma once
// White's resources against a Black king with too many flights, as the
// SH_ASSERTBLACKKINGSURROUNDED block asks them after a Black reply.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

namespace reply_checks {

// White to move, not in check: a White man of the kind that was taken (or
// one that covers it; a seventh-rank pawn always) takes back on the reply's
// square, which stood close to the Black king.
bool CanWhiteRecaptureWithLikeMan(TChessboard* board);

// With the kings on one free diagonal and a White bishop or queen behind the
// White king: the king's steps off that diagonal onto squares Black does not
// attack (a discovered check each).
int ListWhiteKingDiscoveredCheckMoves(TChessboard* board, TShortSquareList* out);

// A White pawn stands on the seventh rank, and after some White capture on
// the square every Black reply lets a White pawn promote by force.
bool CanWhiteTakeCheckerAndPromote(TChessboard* board, int square);

// The kings three apart: a White king step two from the Black king, safe,
// after which the lifted Black king has at most one flight and Black no
// checking move.
bool CanWhiteKingApproachBoxedKing(TChessboard* board);

// Black men other than pawns bearing on the squares next to the Black king,
// counted per square.
std::uint8_t CountBlackFigureGuardsOfKingZone(const TChessboard* board);

// The promoted queen on the square sees the Black king or its field.
bool DoesPromotionSquareSeeBlackKing(const TChessboard* board, int square);

}  // namespace reply_checks
