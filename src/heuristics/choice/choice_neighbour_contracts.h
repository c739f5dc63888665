#pragma once
// Small position counts that the choice's rules read; each is built as its
// one-line rule gives it.

#include <cstdint>

#include "board/chessboard.h"

// White pawns on the seventh rank whose square
// ahead is empty or that can take a Black man diagonally ahead.
std::uint8_t CountPromotableWhitePawnsOnSeventhRank(const TChessboard* board);
// a White rook or queen stands within two
// squares of the Black king or reaches a square next to it along a free
// file or rank.
bool CanWhiteHeavyPieceReachBlackKingZone(const TChessboard* board);
// squares next to the Black king from which the
// first man along the rank or file is a White rook.
std::uint8_t CountSquaresNearBlackKingSeenByWhiteRook(const TChessboard* board);
// Black figures with a move after which White has
// no mate in one and the moved man is not lost (after a White pass when
// White is to move); counting stops at 3.
std::uint8_t CountBlackFiguresEscapingMate(TChessboard* board);
// the distinct Black rooks on the files and ranks
// through the squares next to the White king.
std::uint8_t CountBlackRooksNearWhiteKing(const TChessboard* board);
// White has king, one queen and one knight only, and fewer than three
// Black men stand next to the Black king.
bool HasQueenAndKnightWithFewBlackMenAroundKing(const TChessboard* board);
