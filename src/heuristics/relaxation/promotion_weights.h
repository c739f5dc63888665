#pragma once
// Material sums raised by a side's promotion chances, as the forced-mate
// choice compares them (queen 9, rook 5, bishop 3, knight 3, pawn 1).

#include <cstdint>

#include "board/chessboard.h"

// Black material plus 2 for every second-rank Black pawn that can step or
// take onto the first rank.
std::int16_t AddBlackPromotionWeight(const TChessboard* board, std::int16_t blackMaterial);

// White material plus 8 when White promotes a pawn by force, then minus 7
// when White's single queen is lost.
std::int16_t AddWhitePromotionWeight(TChessboard* board, std::int16_t whiteMaterial);

// The forced-promotion test of AddWhitePromotionWeight. White to move: a
// safe promotion of a seventh-rank pawn, else (in check) CanWhitePawnPromote,
// else a sixth-rank pawn that gets through; Black to move: every legal reply
// leaves a forced promotion. Moves are tried on child slots.
bool DoesWhitePromoteByForce(TChessboard* board);
