#pragma once
// The moves of one White pawn that answer a single check on the White king.
// Nothing under double check or without check. A move is left out when the
// pawn is pinned to the White king and the move leaves the pin line; a move
// onto the last rank becomes the four promotions (queen, rook, bishop,
// knight). Only from, to and the promotion byte of each entry are written.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Capture of the checking man, a push or double step onto a square between
// a checking slider and the king, and en passant of a checking Black pawn
// that has just made its double step. Order: push, double step, then the
// capture towards the lower file before the higher.
std::uint8_t AppendWhitePawnEvasions(const TChessboard* board, int file, int rank, TMove* out);

// The capture and en-passant answers of AppendWhitePawnEvasions only.
std::uint8_t AppendWhitePawnCaptureEvasions(const TChessboard* board, int file, int rank, TMove* out);
