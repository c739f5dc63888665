#pragma once
// Trapped White figures: a White bishop, knight or rook is trapped when every
// square it could use is one on which a White man gets stuck (frozen by the
// Black pawns). Callers count trapped figures as inactive material; the
// queen's member is IsSquareSealedByPawns. The shut-in members ask the
// narrower question whether the figure is walled in by its own blocked pawns.
//
// None of them reads the figure on the given square: the caller picks the
// member by the code there. Each returns false at the first escape it meets.

#include "board/chessboard.h"

// The board is changed while a bishop is tried on an edge square next to it
// and restored byte for byte before the call returns; it must belong to the
// calling thread.
bool IsWhiteBishopTrapped(TChessboard* board, int file, int rank);

// True when every knight target on the board is frozen, whatever stands there.
bool IsWhiteKnightTrapped(const TChessboard* board, int file, int rank);

// True when each of the four lines is closed: by frozen squares, by a
// protected Black pawn that no second White man attacks, by a pawn-guarded
// Black bishop or knight, or by the White king behind a guarded pawn on the
// first rank. A pawn-guarded Black rook, queen or king that Black's pawns can
// retake on is looked past.
bool IsWhiteRookTrapped(const TChessboard* board, int file, int rank);

// IsWhiteBishopTrapped with blocked White pawns in place of frozen squares.
// Changes and restores the board like its twin.
bool IsWhiteBishopShutInByOwnPawns(TChessboard* board, int file, int rank);

// IsWhiteRookTrapped with blocked White pawns in place of frozen squares; a
// pawn-guarded square of any content is weighed by the pawn guard.
bool IsWhiteRookShutInByOwnPawns(const TChessboard* board, int file, int rank);

// The queen's member: every neighbour of the square is frozen (an empty one
// with the ray beyond it closed by frozen squares or stuck White men up to
// the first man), or lies on the edge where the square along the edge is
// frozen; corners pass.
bool IsSquareSealedByPawns(const TChessboard* board, int square);

// The Black pawn on (file, rank) can be relied on to take on the squares it
// guards: its own square is backed by another Black pawn (the guard rule of
// the frozen squares) or by a Black bishop diagonally below it, and neither a
// White pawn nor a White knight attacks it. Reads the board only.
bool CanBlackPawnCaptureOnSquareSafely(const TChessboard* board, int file, int rank);
