#pragma once
// Attack tests: which side attacks a square, whether a figure attacks a
// square, rays ending on Black sliders, and small line geometry.
//
// Squares given as file and rank are 0..7 each. A king's own square counts
// as attacked by that side; no other man attacks its own square. The Black
// pawn tests match (code & 0x82) == 0x82, so the capture-only pawn 0xA2
// attacks like any Black pawn. The vacating forms empty one square for the
// length of the call and need a board the calling thread owns.

#include "board/chessboard.h"
#include "board/knight_tables.h"
#include "board/move.h"

// True when a White man, the king included, attacks the square. Uses the
// White piece lists while they are valid, so the summary must be current.
bool IsSquareAttackedByWhite(const TChessboard* board, int file, int rank);

// Same answer by ray scans only; never reads the White piece lists. Use it
// on boards whose squares were changed without the summary upkeep.
bool IsSquareAttackedByWhiteScanning(const TChessboard* board, int file, int rank);

// IsSquareAttackedByWhiteScanning asked with vacatedSquare empty; the square
// holds its man again on return.
bool IsSquareAttackedByWhiteVacating(TChessboard* board, int file, int rank, int vacatedSquare);

// True when a Black man, the king included, attacks the square.
bool IsSquareAttackedByBlack(const TChessboard* board, int file, int rank);

// The squares of the set (all on the board) that a Black man, the king
// included, attacks: IsSquareAttackedByBlack of each, the Black men read
// from the board once for all of them.
std::uint64_t SquaresAttackedByBlack(const TChessboard* board, std::uint64_t squares);

// IsSquareAttackedByBlack without the Black king.
bool IsSquareAttackedByBlackWithoutKing(const TChessboard* board, int file, int rank);

// IsSquareAttackedByBlack asked with vacatedSquare empty; restored on return.
bool IsSquareAttackedByBlackOrKingVacating(TChessboard* board, int file, int rank, int vacatedSquare);

// True when the figure on fromSquare attacks targetSquare by its kind (pawns
// by their capture diagonals). What stands on the target is not looked at;
// a slider with target == from reports true.
bool DoesFigureAttackSquare(const TChessboard* board, int targetSquare, int fromSquare);

// True when the first man on the ray from (file, rank) in steps of
// (fileStep, rankStep), the square itself excluded, is a Black rook or
// queen. With both steps 0 the square itself is examined.
bool HasBlackRookOrQueenOnRay(const TChessboard* board, int file, int rank, int fileStep, int rankStep);

// The same for a Black bishop or queen.
bool HasBlackBishopOrQueenOnRay(const TChessboard* board, int file, int rank, int fileStep, int rankStep);

// True when the square lies on a diagonal that runs through both squares of
// the move (through its one square when they are the same); false when they
// share no diagonal.
bool IsOnDiagonalOfMove(int square, TMove move);

// True when square lies strictly between endA and endB on their common file,
// rank or diagonal.
bool IsSquareBetween(int square, int endA, int endB);
