#pragma once
// Can Black take something? Asked with Black to move or about to move; what
// a test lifts is put back before it returns.

#include "board/chessboard.h"

// True when Black can take the man on the target now: out of check (or when
// the man on the target gives the check) by the king onto an unguarded
// square, by a man the pin rule lets take, or en passant when Black is to
// move; in check by another man, only the king can take.
bool CanBlackCaptureOnSquare(TChessboard* board, int file, int rank);

// CanBlackCaptureOnSquare with the man on liftedSquare taken off the board
// (square, count and White lists); the man is put back before returning.
bool IsSquareCapturableByBlackWithout(TChessboard* board, int file, int rank, int liftedSquare);

// True when Black can take a White queen, or a White rook when White has no
// queen, that does not stand on excludedSquare.
bool CanBlackCaptureWhiteMajorPiece(TChessboard* board, int excludedSquare);

// True when the Black man on the square attacks a White bishop, rook, queen
// or knight, pins not considered. A slider's ray ends at the first Black
// man; White kings and pawns do not end it, so a threat behind them counts.
// A king or a capture-only pawn attacks nothing here.
bool CanBlackFigureCaptureWhitePiece(const TChessboard* board, int square);
