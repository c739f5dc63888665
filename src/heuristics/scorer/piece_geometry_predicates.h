#pragma once
// What White's pieces can do next to a square after a Black reply: win the
// Black men near it, win a man with the lone queen, and which piece is
// White's single strongest.

#include <cstdint>

#include "board/chessboard.h"

// The Black men White can win at once around the square, by a knight jump
// onto a piece or by taking the first Black man on a ray from the square:
// 0 none, 1 a pawn only, 2 a piece, 3 Black's last piece (or its only rook
// or queen).
std::uint8_t CountKnightTargetsFromSquare(TChessboard* board, int square);

// White's only queen wins the man on (file, rank): by a capture Black cannot
// answer by taking back, or by a safe check that also hits the square. With
// invalid White lists the queen's square found is stored in m_ucWhiteQueen.
bool TestLoneWhiteQueenAttack(TChessboard* board, int file, int rank);

// White's only queen, else its only rook, else its only bishop or knight
// (none of the others); 255 otherwise. Pawns never count.
std::uint8_t FindSoleWhitePieceSquare(const TChessboard* board);
