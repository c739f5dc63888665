#pragma once
// Board tests the Black-reply scorers ask on the board of a reply they have
// just made (its last move is Black's reply): a pin the reply made, a line
// piece the reply uncovered, and whether White can bring a guard (other
// than the king) onto a square.

#include <cstdint>

#include "board/chessboard.h"

// The reply pinned a White man that cannot move while so pinned: 1 when
// that man is guarded or can be guarded at once, 2 when not; 0 no such pin.
std::uint8_t TestPinByLastBlackMove(TChessboard* board);

// The rook, bishop or queen of the side that moved that the move uncovered
// on the line from (file, rank) through the vacated from-square: its square
// when it may be counted, 255 otherwise. The square (file, rank) is on one
// line with the from-square and is not the from-square.
std::uint8_t TestDiscoveredLineFromLastMove(TChessboard* board, int file, int rank);

// White can, with one move of a man other than its king, bring a guard
// onto (file, rank).
bool CanWhiteAddDefenderWithoutKing(TChessboard* board, int file, int rank);
