#pragma once
// Two read-only predicates of the candidate filter: the Black figure a White
// slider pins, and White's attack on a square without its king.

#include <cstdint>

#include "board/chessboard.h"

// For the White slider on the square (a rook or queen on a file or rank of
// the Black king, a bishop or queen on a diagonal): the square of the first
// man towards the king when it is a Black man that cannot move along the
// line (not an ordinary pawn, not a slider of the line's kind) with nothing
// between it and the king; 0 for none (a corner is never between).
std::uint8_t FindBlackPiecePinnedBySlider(const TChessboard* board, int square);

// A White pawn, knight, bishop, rook or queen attacks the square; the White
// king does not count. Ray scans only.
bool IsSquareAttackedByWhiteWithoutKingScanning(const TChessboard* board, int file, int rank);
