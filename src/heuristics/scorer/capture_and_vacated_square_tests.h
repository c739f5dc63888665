#pragma once
// Board tests the scorer asks after a Black reply about captures and
// vacated squares: the Black guards of a promotion square once a pawn has
// left it, whether Black can win a White man outright, and whether a Black
// man can come safely to a square after a White man has moved for a moment.
// Each restores the board before it answers.

#include <cstdint>

#include "board/attacker_lists.h"
#include "board/chessboard.h"

// With the vacated square emptied (its byte only), the Black men other than
// the king that can legally take on (file, 7) / that attack it, x-rays
// included; the square's man put back.
std::uint8_t ListBlackAttackersVacating(TChessboard* board, int file, TAttackerList& list, int square);
std::uint8_t ListBlackAttackersWithXRaysVacating(TChessboard* board, int file, TAttackerList& list, int square);

// Black can take the White man on the square and the man has neither a check
// Black cannot answer by taking it nor a safe capture of a Black piece.
// False for square 255.
bool CanBlackTakeOnSquare(TChessboard* board, int square);

// The White man on the square has a check that Black cannot answer by
// taking the checking man. Black to move: after a Black pass, some check at
// all; false when Black is in check (no pass).
bool CanFigureCheckUncapturably(TChessboard* board, int square);

// With the man on `from` standing on `to` for the test (a man on `to`
// lifted), some Black man can move so that it attacks `target` on a square
// White cannot take on.
bool TestWithManRemoved(TChessboard* board, int target, int from, int to);

// Some Black man (a pawn on the square itself left out) has a move after
// which it attacks the square, onto a square no White man but the king can
// take on, and the king only when Black guards it.
bool CanBlackManReachSquareSafely(TChessboard* board, int file, int rank);
