#pragma once
// Does a White rook take part in the attack on the Black king: does its
// line reach the squares next to the king, can it get there in one safe
// move, or is it of no help at all. The rook taken off for a test is put
// back (0x48).

#include <cstdint>

#include "board/chessboard.h"

// Occupied squares within `radius` of the Black king, the king not counted.
std::uint8_t CountMenAroundBlackKing(const TChessboard* board, int radius);

// 2 for a square on the Black king's rank next to its file band, 1 when the
// square's file or rank leads over empty squares into the king's zone, else 0.
std::uint8_t RookLineReachesBlackKingZone(const TChessboard* board, int square);

// The rook on the square neither bears on the king's zone nor reaches a line
// into it with one safe move.
bool IsWhiteRookPassive(TChessboard* board, int square);

// Passive, or a crowded king's zone in a full position leaves it no work.
// A square off the board (255) names no rook: false.
bool IsWhiteRookUnhelpful(TChessboard* board, int square);

// The men on the board, both kings included.
int CountMenOnBoard(const TChessboard* board);
