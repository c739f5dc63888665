#pragma once
// The kings' ways to the pawns: how far the Black king's routes to its
// running pawns are, and the White king's path to a loose Black pawn.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

// Pawns only against at most one White figure (lifted for the test): 255
// when the Black king's routes to the listed pawns are long, 1 when one
// cannot be walked or no listed pawn is left, 0 otherwise and with more
// White material.
int JudgeBlackKingDistanceToPawns(TChessboard* board, const TShortSquareList& list);

// The White king's route from start to next to the target, the forbidden
// squares counted as attacked; route[1] is its first step.
bool FindWhiteKingPathToSquare(TChessboard* board, int start, int target, std::uint8_t* route,
                               const TShortSquareList* forbidden);
