#pragma once
// Whether a move opens a line to a king: pins broken by a move, and (from
// check_geometry.h) IsMoveOnLineWithBlackKing, the discovered check of a
// White en-passant capture. Men lifted for a test are put back; the board
// must belong to the calling thread.

#include "board/chessboard.h"
#include "board/move.h"
#include "predicates/check_geometry.h"

// With the man on capturedSquare (when not empty) lifted for the test: true
// when the White man on (file, rank) stands on a line of the White king,
// the move to (toFile, toRank) leaves that line and the man is pinned.
bool ExposesWhiteKingOnLine(TChessboard* board, int file, int rank, int toFile, int toRank, int capturedSquare);

// The Black twin: the Black man moving from (file, rank) to (toFile, toRank)
// is pinned to the Black king and leaves the pin line.
bool ExposesBlackKingOnLine(TChessboard* board, int file, int rank, int toFile, int toRank, int capturedSquare);
