#pragma once
// Does White have a pawn on the seventh rank that promotes at once, by a
// legal move, onto a square where Black cannot simply take the new piece?

#include <cstdint>

#include "board/chessboard.h"

enum class TPromotionScanMode : std::uint8_t {
  Plain,
  // A check on the White king is disregarded unless the Black king stands
  // within two files of the pawn on the sixth rank or higher and the square
  // ahead of the pawn is not White's once the pawn has gone.
  Relaxed,
};

// The square of the first such pawn from a7 to h7, or 0 for none. Push,
// capture to the left and capture to the right are tried in that order; a
// capture onto a square Black could retake counts when a second White pawn
// covers it and at most one Black man attacks it. In check only the capture
// of the checking man counts. Every square lifted for a test is back.
std::uint8_t FindPromotableWhitePawn(TChessboard* board, TPromotionScanMode mode);

// The scan's test of the one White pawn on the square (seventh rank).
bool IsWhitePawnPromotable(TChessboard* board, int square, TPromotionScanMode mode);
