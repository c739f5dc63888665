#pragma once
// The position tests of the heuristic choice that the relaxation asks too.
// Each answer only steers which weaker set the next pass takes, never what a
// pass proves.

#include <cstdint>

#include "board/chessboard.h"
#include "board/make_move_patterns.h"  // IsBlackKingInCorner
#include "heuristics/common/black_king_surroundings.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/pawn_patterns.h"
#include "heuristics/common/white_attack_tests.h"
#include "heuristics/relaxation/material_counts.h"

// Material values of a side: queen 9, rook 5, bishop and knight 3, pawn 1.
int WhiteMaterial(const TChessboard* board);
int BlackMaterial(const TChessboard* board);
bool IsBlackKingOnEdge(const TChessboard* board);

// White men other than pawns (the king included) within four files and
// ranks of the Black king.
std::uint8_t CountWhiteMenWithinFourOfBlackKing(const TChessboard* board);
// A White queen can give a check after which it is safe.
bool CanWhiteQueenMoveSafely(TChessboard* board);
