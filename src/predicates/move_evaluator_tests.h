#pragma once
// Tests of the one-move evaluator on a board copy: can the White man that
// just moved win a Black figure, and does a chain of uncapturable checks
// leave Black without defence.
//
// The pin rule of these tests, by direction: a man may step in direction
// (dx, dy) unless it stands on a line of its own king, off the board edge at
// which that line ends, the step does not run along that line, and the pin
// test of its colour holds.

#include "board/chessboard.h"

// The White man on the square can take a Black figure (0x84 and up, the
// capture-only pawn included) without losing material: a cheaper man takes,
// or no Black man but the king can retake and the Black king is not next
// to the victim. A king takes an unguarded figure; a pawn any figure its
// pin allows. Under SH_SWEEPINGWHITEROOK only a rook's (pawn's, king's)
// capture counts. The board is as it was on return.
bool CanPieceCaptureBlackPiece(TChessboard* board, int square);

// White to move: a chain of checks whose checking man Black cannot take,
// each leaving Black a single defence (FindSingleBlackDefenceWithBoxedKing
// with the excluded square, -1 none) that repeats nothing, ends with Black
// having none. False with 1 ply left.
bool FollowUncapturableChecks(TChessboard* board, int excludedSquare);

// The pin rule above for the man on the square, White or Black by its code.
bool DirectionPinAllows(const TChessboard* board, int square, int fileStep, int rankStep);
