#pragma once
// Squares beside locked pawn chains: would a White man put on the square be
// lost to a Black pawn or bishop, is a Black bishop next to it, and do White
// pawns stand in an area. Each only reads the board.

#include "board/chessboard.h"

// A Black pawn above the square (below rank index 6, its capture allowed by
// the pin rule) or a Black bishop 0x84 diagonally below it (pins not asked)
// could take a White man there, and no White pawn, bishop or knight could
// take back (rooks, queens and the king do not count).
bool CanBlackPawnOrBishopTakeOnSquare(const TChessboard* board, int file, int rank);

// A Black bishop 0x84 on one of the square's diagonal neighbours.
bool HasBlackBishopOnDiagonalNeighbour(const TChessboard* board, int file, int rank);

// A White pawn in the rectangle of files and ranks given, bounds included.
bool HasWhitePawnInArea(const TChessboard* board, int fileFrom, int rankFrom, int fileTo, int rankTo);
