#pragma once
// Has a Black man a first step? Asked by every forced-mate node, so it works
// from the board alone: a jump by figure code and a few square reads, no move
// generation, no copy and no pin test (for any man but the king). The king's
// flight test lifts it for a moment, hence the writable board.

#include <cstdint>

#include "board/chessboard.h"

// By the code on the square: the king (its recorded square, whatever square
// is given) has a flight square; a pawn 0x82 can push, capture or take en
// passant; a bishop, rook or queen has a neighbour on its lines, a knight a
// target, without a Black man. False for other codes (0xA2 included).
bool CanBlackFigureMove(TChessboard* board, std::int8_t file, std::int8_t rank);

// A neighbour square without a Black man: (f-1, r), (f+1, r), (f, r-1),
// (f, r+1), then the four diagonals. No pin test.
bool CanBlackQueenMove(const TChessboard* board, int file, int rank);
