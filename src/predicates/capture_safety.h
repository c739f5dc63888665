#pragma once
// Can a side take a man without losing the taker in return? Squares emptied
// for a test are put back before these return; the board must belong to the
// calling thread.

#include "board/chessboard.h"

// White to move. The target holds a Black man, or is the square a Black pawn
// has just passed with its double step (an en-passant target). True when
// White has a capture on it that Black cannot answer by taking the capturer
// back. A lone capturer next to the Black king never counts.
bool CanWhiteCaptureOnSquare(TChessboard* board, int file, int rank);

// The board has a parent. True when the side to move can take the man that
// made the last move (or, White to move, the man giving a discovered check)
// without losing the taker. False after a capture or a king move.
bool IsLastMovedFigureCapturableForFree(TChessboard* board);

// A White pawn on (fromFile, 6) promoting on (toFile, 7): true when the move
// is allowed by check and pin and the new figure cannot be taken there.
bool IsWhitePromotionSquareSafe(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank);
