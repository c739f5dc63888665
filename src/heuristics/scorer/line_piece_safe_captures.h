#pragma once
// Can White win the Black man on a square at once with a line piece: take
// it with a bishop or queen (rook or queen) whose pins allow the capture,
// so that Black cannot take back with the capturer gone from its square.

#include "board/chessboard.h"

bool CanWhiteBishopOrQueenCaptureSafely(TChessboard* board, int file, int rank);
bool CanWhiteRookOrQueenCaptureSafely(TChessboard* board, int file, int rank);
