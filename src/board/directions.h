#pragma once
// Steps on the board as (file, rank) deltas and the orders in which the
// generators and tests walk them. An order decides what a routine writes
// first, so each named order below serves every routine that walks it;
// routines that only answer yes or no take the first order of their kind.

#include "board/figure_codes.h"

struct TStep {
  int df, dr;
};

// Knight jumps in ascending square order: offsets -17, -15, -10, -6, +6, +10, +15, +17.
inline constexpr TStep KNIGHT_STEPS[8] = {{-1, -2}, {1, -2}, {-2, -1}, {2, -1}, {-2, 1}, {2, 1}, {-1, 2}, {1, 2}};
// Knight jumps in move-generation order: offsets -17, +15, -10, +6, -15, +17, -6, +10.
inline constexpr TStep KNIGHT_GENERATION_STEPS[8] = {{-1, -2}, {-1, 2}, {-2, -1}, {-2, 1},
                                                     {1, -2},  {1, 2},  {2, -1},  {2, 1}};
// Knight squares of the checker and attacker lists: (f-2, r-1), (f+2, r-1),
// (f-1, r-2), (f+1, r-2), (f-2, r+1), (f+2, r+1), (f-1, r+2), (f+1, r+2).
inline constexpr TStep KNIGHT_ATTACKER_STEPS[8] = {{-2, -1}, {2, -1}, {-1, -2}, {1, -2},
                                                   {-2, 1},  {2, 1},  {-1, 2},  {1, 2}};

// King steps in move-generation order: offsets -8, -9, -7, +8, +7, +9, -1, +1.
inline constexpr TStep KING_STEPS[8] = {{0, -1}, {-1, -1}, {1, -1}, {0, 1}, {-1, 1}, {1, 1}, {-1, 0}, {1, 0}};

// Diagonals south-west, north-west, south-east, north-east.
inline constexpr TStep DIAGONAL_STEPS[4] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
// Diagonals north-east, south-east, north-west, south-west (the White attacker order).
inline constexpr TStep DIAGONAL_STEPS_NE_SE_NW_SW[4] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
// Diagonals north-east, north-west, south-east, south-west (generation order).
inline constexpr TStep DIAGONAL_STEPS_NE_NW_SE_SW[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

// Lines west, east, south, north.
inline constexpr TStep LINE_STEPS[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
// Lines south, north, west, east (the attacker order).
inline constexpr TStep LINE_STEPS_S_N_W_E[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
// Lines north, south, east, west (generation order).
inline constexpr TStep LINE_STEPS_N_S_E_W[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
