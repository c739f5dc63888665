#pragma once
// Are the first n squares of a diagonal ray all on the board and empty? The
// start square itself is not looked at; n is at least 1.

#include "board/chessboard.h"

bool IsNorthEastRayFree(const TChessboard* board, int file, int rank, int n);  // file +1, rank +1
bool IsSouthEastRayFree(const TChessboard* board, int file, int rank, int n);  // file +1, rank -1
bool IsNorthWestRayFree(const TChessboard* board, int file, int rank, int n);  // file -1, rank +1
bool IsSouthWestRayFree(const TChessboard* board, int file, int rank, int n);  // file -1, rank -1
