#pragma once
// Small tests around the Black king and a trial move.

#include <cstdint>

#include "board/chessboard.h"

// The Black man on the square stands near its king or can come next to it: a
// knight within reach, a rook-type or bishop-type man on a free line.
bool IsBlackPieceNearBlackKing(const TChessboard* board, int file, int rank);

// Number of Black men on the squares next to the Black king.
std::uint8_t CountBlackMenAroundBlackKing(const TChessboard* board);

// After the trial move fromSquare -> toSquare, played in place and undone
// before returning: White has a profitable capture on (file, rank).
bool CanWhiteWinManAfterTrialMove(TChessboard* board, int file, int rank, int fromSquare, int toSquare);
