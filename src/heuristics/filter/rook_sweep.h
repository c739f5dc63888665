#pragma once
// The rook sweep of SH_SWEEPINGWHITEROOK: which Black pawn White's first
// rook should go for, straight up its file or after one sideways move, and
// the mate-threat queries that check a threat stays one. Boards are only
// read, but for the threat test, which puts the rook on the pawn's square
// for a moment and restores everything.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Minus the pawn's square when the rook takes straight up its file; the
// pawn's square when it first goes sideways to the pawn's file; 0 none.
std::int8_t FindRookSweepMove(TChessboard* board);
// The Black pawn the rook on (or going to) square q can take up q's file
// by the pawn test; 0 when none.
std::uint8_t FindRookPawnCaptureSquare(TChessboard* board, int q);
// A Black capture on the first rank next to a second-rank pawn threatens.
bool HasBlackPromotionCaptureThreat(const TChessboard* board, int file);
// After the rook's move: a Black man can come to attack the pawn on
// pawnSquare without allowing a short mate.
bool IsBlackRookSweepRefutable(TChessboard* board, int pawnSquare);

// The rook sweep's threat queries.
// White passes in place on the copy; the Black king's checker is copied
// from the parent.
bool MakeWhiteNullMove(TChessboard* copy);
// Black to move, not in check: after a Black pass White mates in one (the
// mating move recorded in the context).
bool IsWhiteMateInOneAfterBlackPass(TChessboard* board);
// Some Black man that reaches the square escapes White's mate in one.
bool CanBlackEscapeMateInOneOnSquare(TChessboard* board, int square);
// After White's threat to the threat square, a Black move covers the mate
// square or can reach it.
bool CanBlackCoverSquareAfterMove(TChessboard* board, int mateSquare, int threatSquare);
