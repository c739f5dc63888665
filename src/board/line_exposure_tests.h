#pragma once
// Whether a move opens a line to a king: discovered checks of a White
// en-passant capture, and pins broken by a move. Each empties squares for the
// test and restores them; the board must belong to the calling thread.

#include "board/chessboard.h"
#include "board/move.h"

// For a White pawn's en-passant capture F -> L (F on rank index 4, the
// captured Black pawn on X = (file of L, rank of F)): true when it uncovers a
// White slider on the Black king. On return F holds a White pawn 0x42 and X a
// Black pawn 0x82, so it may only be asked for such a capture.
bool IsMoveOnLineWithBlackKing(TChessboard* board, TMove move);

// With the man on capturedSquare (when not empty) lifted for the test: true
// when the White man on (file, rank) stands on a line of the White king,
// the move to (toFile, toRank) leaves that line and the man is pinned.
bool ExposesWhiteKingOnLine(TChessboard* board, int file, int rank, int toFile, int toRank, int capturedSquare);

// The Black twin: the Black man moving from (file, rank) to (toFile, toRank)
// is pinned to the Black king and leaves the pin line.
bool ExposesBlackKingOnLine(TChessboard* board, int file, int rank, int toFile, int toRank, int capturedSquare);
