#pragma once
// Can a Black rook, bishop or queen keep moving? One legal step is not
// enough: the slider needs a first step and then a further one. Only steps
// to neighbouring squares are looked at; a square is free for a Black man
// when it holds no Black man (a White man there is taken). Steps obey the
// direction pin rule (move_evaluator_tests.h).

#include "board/chessboard.h"

bool CanBlackRookMoveTwice(const TChessboard* board, int file, int rank);
bool CanBlackBishopMoveTwice(const TChessboard* board, int file, int rank);
bool CanBlackQueenMoveTwice(const TChessboard* board, int file, int rank);

// After the first step from X = (file, rank) to S1 = (file1, rank1): another
// legal first step in the test's directions other than this one, or a step
// on from S1 (not straight back) onto a free square that the pin of X
// allows.
bool HasOrthogonalFollowStep(const TChessboard* board, int file, int rank, int file1, int rank1);
bool HasDiagonalFollowStep(const TChessboard* board, int file, int rank, int file1, int rank1);
bool HasAnyFollowStep(const TChessboard* board, int file, int rank, int file1, int rank1);
