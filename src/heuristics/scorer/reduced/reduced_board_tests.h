#pragma once
// Board tests of the reduced scorer's rules that no other module asks.

#include <cstdint>

#include "board/chessboard.h"

// White has exactly one queen or rook, it stands next to the Black king, and
// the Black king cannot take it.
bool IsLoneWhiteHeavyPieceNextToBlackKing(const TChessboard* board);

// The squares within king distance 1 of the target that the man on the
// man square reaches moving towards the target along its lines, each walk
// stopping at the first occupied square (counted when near the target).
std::uint8_t ListInterpositionSquares(const TChessboard* board, int target, int manSquare);

// White to move: 9 when a seventh-rank White pawn promotes safely, else the
// value of the most valuable Black man White takes at once (a queen 9, a
// rook 5, a bishop or knight 3, a pawn 1), 0 none.
std::int16_t EvaluateWhitePromotionThreats(TChessboard* board);
