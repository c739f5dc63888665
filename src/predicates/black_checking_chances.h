#pragma once
// Black counter-chances against the White king: can a Black figure check
// with its next move, can a Black pawn arriving on a square threaten a White
// man, and does a Black pawn move lead, after White's simplest answer, to
// such a check. Every move obeys the Black pin rule (PinRuleAllowsBlackMove,
// with its edge clause). The queen's case is CanBlackQueenGiveCheck
// (black_check_services.h).

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Some Black bishop, rook, queen or knight can give check with its next
// move (taking a single White man between itself and the king counts).
// Geometry only.
bool BlackPieceTargetsWhiteKing(const TChessboard* board);

// A Black pawn on the square could take a White man other than the king
// diagonally below it. False on the first rank.
bool CanBlackPawnTakeDiagonallyBelow(const TChessboard* board, int square);

// Makes the move on the board's child slot (White's or Black's by the side
// to move; refused false, doubtful true); with White then to move, lets
// White pass, or meet a single pawn check by the pawn capture (a check
// that cannot be met so is true); then BlackPieceTargetsWhiteKing.
bool DoesBlackPawnMoveFreeFigureCheck(TChessboard* board, TMove move);
