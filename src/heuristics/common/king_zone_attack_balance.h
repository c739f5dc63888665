#pragma once
// Scoring predicates of the candidate filter, the one-move evaluators and
// the heuristic choice: how strongly White bears on the squares around the
// Black king, and whether a Black man can go to a square without allowing
// mate in one.

#include <cstdint>

#include "board/chessboard.h"

// The number of White's legal checking moves whose destination Black
// cannot take with the mover lifted (a king step only when it uncovers a
// slider's check). With Black to move, after a Black pass; Black in check
// cannot pass: 0.
std::uint8_t CountUncapturableWhiteChecks(TChessboard* board);

// CountUncapturableWhiteChecks plus, over the squares within two of the
// Black king: next to it, White's attackers (a queen 3, a man 2, a pinned
// or hidden one 1, one more for a Black man attacked twice and undefended)
// less Black's (2, or 1); two away, White's unpinned attackers less
// Black's.
std::int16_t KingZoneAttackBalance(TChessboard* board);

// A Black man can go to the square without allowing mate in one (with
// White to move: in check, a Black man attacks the square; else after a
// White pass).
bool CanBlackMoveToSquareSafely(TChessboard* board, int file, int rank);
