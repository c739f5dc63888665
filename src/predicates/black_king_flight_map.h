#pragma once
// The Black king's flight squares in light endings, counted without a single
// attack test from the White men one by one.

#include <cstdint>

#include "board/chessboard.h"

// Cell (df, dr) of the 3 x 3 map around the king, df and dr in -1..1.
constexpr int FlightMapIndex(int df, int dr) { return (df + 1) * 3 + (dr + 1); }

// Preconditions (the callers guarantee them): Black not in check, the Black
// king on files b to g and ranks 2 to 7, the White lists valid, no White
// queen (ignored if present). Returns the free squares next to the king
// (0..8). *outDiagonalPair is written only for 2 (1: the two lie on one
// diagonal line), *outFullRank only for 3 (1: one whole row next to the
// king).
std::uint8_t ComputeBlackKingFlightMap(const TChessboard* board, std::uint8_t* outDiagonalPair,
                                       std::uint8_t* outFullRank);
