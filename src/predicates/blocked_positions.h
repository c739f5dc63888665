#pragma once
// Positions in which Black can move nothing but its king, and the
// single-queen pattern built on them: White plays with one queen (or a pawn
// about to become one) while its other men are stuck behind Black pawns and
// every Black man is boxed in.
//
// Boxed in: every neighbour square of the officer's kind on the board
// (bishop: diagonal; rook: orthogonal; queen: all eight; knight: its
// targets) holds a Black man other than the Black king.

#include "board/chessboard.h"

// Officers boxed in; every Black pawn blocked now: the square in front
// occupied by anything but the Black king and no White man (king included)
// diagonally in front. En passant is not considered.
bool AllBlackPiecesBlockedIncludingPawns(const TChessboard* board);

// Officers boxed in; every Black pawn stuck for good: walking down its file,
// a Black man or the White king stops it before the first rank, and every
// White man (not the king) it could take on the way leads to a stuck pawn
// as well.
bool AllBlackPiecesPermanentlyBlocked(const TChessboard* board);

// The file walk for a Black pawn thought to stand on (file, rank).
bool IsBlackPawnStuckBelow(const TChessboard* board, int file, int rank);

// At least 8 plies, at least two Black officers and exactly one White
// queen: with that queen lifted, every Black man is blocked (permanently
// when the flag is set) and every other White man stuck below a guarded
// Black pawn. The board is as it was on return.
bool AreBlackPiecesBlockedWithoutWhiteQueen(TChessboard* board, bool permanent);

// The single-queen test: as above with one White queen; without a queen and
// White to move, a pawn that safely gives White its queen (from the seventh
// rank, or from the sixth with the Black king in the corner file's
// neighbourhood) leads to the same test; otherwise White must have a single
// pawn and no figure. Moves tried are made on the board's child slot; the
// board is as it was on return.
bool EvaluateBlockedPosition(TChessboard* board, bool permanent);

// The permanent form of the single-queen test on a shown position: whatever
// its ply count, every Black piece stays blocked for good and every other
// White man is held by guarded Black pawns once the one queen (on the board
// or safely promoted) is lifted.
bool EvaluateBlockedPositionPermanent(TChessboard* board);
