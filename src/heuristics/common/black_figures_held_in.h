#pragma once
// Whether a Black queen, rook or bishop ringed in by men can still break
// free: a square it reaches that White cannot win, and from which it gets
// further. The guard list gathers the White men found keeping squares
// closed; it is put back whenever a scan finds a way out.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

// From x (file, rank) along the diagonals, for the figure from `origin`: a
// White rook or queen (any White figure with anyFigure) met, a square White
// cannot win, or three squares each held by one White figure only.
bool HasDiagonalEscapeFromSquare(const TChessboard* board, int file, int rank, int origin, bool anyFigure,
                                 TShortSquareList* guards);
// The same along the files and ranks, without the three-square rule.
bool HasOrthogonalEscapeFromSquare(const TChessboard* board, int file, int rank, int origin, bool anyFigure,
                                   TShortSquareList* guards);
bool IsBlackQueenHeldIn(TChessboard* board, int file, int rank, TShortSquareList* route, TShortSquareList* guards);
bool IsBlackRookHeldIn(const TChessboard* board, int file, int rank, TShortSquareList* guards);
bool IsBlackBishopHeldIn(const TChessboard* board, int file, int rank, TShortSquareList* guards, bool anyFigure);
