#pragma once
// Every man of one side that bears on a square, sliders standing behind
// another attacker included, for exchange questions. Entries as in
// attacker_lists.h: the square, +64 when the pin rule forbids the man's
// capture onto the target, +128 when it stands behind another attacker.
// Kings are never listed. Only the board's squares and counts are read.

#include <cstdint>

#include "board/attacker_lists.h"
#include "board/chessboard.h"

// Pawns (each followed by the bishops and queens behind it), knights, the
// diagonal rays up-right, down-right, up-left, down-left, then, when White
// has a rook or queen, the rays down, up, left, right.
std::uint8_t ListWhiteAttackersWithXRays(const TChessboard* board, int file, int rank, TAttackerList& out);

// The Black twin: diagonal rays up-right, up-left, down-right, down-left.
std::uint8_t ListBlackAttackersWithXRays(const TChessboard* board, int file, int rank, TAttackerList& out);
