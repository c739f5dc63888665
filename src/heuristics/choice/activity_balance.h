#pragma once
// Whether White's men already dominate the Black king so clearly, or the
// only obstacle is one Black pawn about to promote, that the promoted queen
// is kept from moving at the first relaxation only with doubt.

#include <cstdint>

#include "board/chessboard.h"

// Squares seen from (file, rank) along the rook lines or the diagonals, up
// to the first man: 1 for each not held by the scoring side, 1 more next to
// the Black king.
std::uint16_t ScoreWhiteRookLines(const TChessboard* board, int file, int rank);
std::uint16_t ScoreWhiteBishopDiagonals(const TChessboard* board, int file, int rank);
std::uint16_t ScoreBlackRookLines(const TChessboard* board, int file, int rank);
std::uint16_t ScoreBlackBishopDiagonals(const TChessboard* board, int file, int rank);
std::uint16_t ScoreWhiteActivityNearBlackKing(const TChessboard* board);
std::uint16_t ScoreBlackActivityNearBlackKing(TChessboard* board);
bool DoesWhiteActivityDominate(TChessboard* board);
// With the lone Black pawn on the second rank (far from its king) taken
// off, White mates in three; the board is as before on return.
bool IsWhiteMateInThreeWithoutPromotingBlackPawn(TChessboard* board);
