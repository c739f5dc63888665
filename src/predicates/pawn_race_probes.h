#pragma once
// Questions of pawn endings: safe promotion of seventh-rank pawns, the Black
// king's way to its pawns, and where a Black man came from. Men moved for a
// test are put back before returning.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

// Ratings of RateBlackKingDistanceToPawns.
inline constexpr std::uint8_t PAWN_DISTANCE_NEAR = 0;
inline constexpr std::uint8_t PAWN_DISTANCE_UNKNOWN = 1;
inline constexpr std::uint8_t PAWN_DISTANCE_FAR = 255;

// A White pawn on rank index 6 can push to a square that Black neither
// attacks nor can come to guard, and its own square is not attacked.
bool HasSafeSeventhRankPawnPush(TChessboard* board);

// After a White move: a White pawn next to the advanced White king promotes
// unstoppably.
bool CanWhitePawnPromoteBesideKing(TChessboard* board);

// 0 (near), 1 (not known) or 255 (far): how far the Black king is from the
// Black pawns on the listed squares, in a pawn ending (a lone White figure is
// lifted for the call). With route given (ROUTE_CAPACITY bytes) it ends
// holding the last route measured.
std::uint8_t RateBlackKingDistanceToPawns(TChessboard* board, const TShortSquareList& squares, std::uint8_t* route);

// After the Black king's move: a White king step next to its destination
// makes the rating non-zero. The board is left as found.
bool TestWhiteKingApproachAfterBlackKingMove(TChessboard* board, const TShortSquareList& squares, TMove move);

// IsRectangleControlledByWhite with the man on the square lifted (counts
// kept), then put back.
bool TestRectangleWithManLifted(TChessboard* board, std::int8_t firstFile, std::int8_t lastFile, std::int8_t lastRank,
                                int square);

// After a Black move: the Black man on the square came there from a Black
// pawn's move (traced through the last seven Black moves of the line).
bool DidBlackPawnBringManToSquare(const TChessboard* board, std::int8_t square);
