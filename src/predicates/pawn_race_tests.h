#pragma once
// Rules of thumb for pawn races: will a White pawn promote whatever Black
// does, given the White moves left; and the recursive step of the test
// whether a Black pawn can reach a square.

#include <cstdint>

#include "board/chessboard.h"

// The White pawn on the square promotes unhindered (W = (plies + 1) / 2
// White moves left): from the seventh rank onto an unguarded square; with
// Black's figures all kept blocked and no Black pawn ahead, by the square
// rule; against Black's king and pawns alone, by the pawn's rank, the Black
// pawns ahead and White's helping men.
bool IsWhitePawnPromotionUnstoppable(TChessboard* board, int square);

// A Black pawn stands ahead of (file, rank) on its file or a neighbouring
// one, up to the seventh rank; false from the seventh rank on.
bool IsBlackPawnAheadOfPawn(const TChessboard* board, int file, int rank);

// Black pawns ahead of (file, rank): on the file from the next rank, on the
// neighbouring files from two ranks ahead, up to the seventh rank.
std::uint8_t CountBlackPawnsAheadOfPawn(const TChessboard* board, int file, int rank);

// White has two bishops on squares of different colours.
bool HasWhiteBishopsOnBothColours(const TChessboard* board);

// The Black pawn on pawnSquare can reach (targetFile, targetRank) walking
// down its file (over Black pawns) or taking White men on the way.
bool CanBlackPawnReachSquareFrom(const TChessboard* board, int targetFile, int targetRank, int pawnSquare);
