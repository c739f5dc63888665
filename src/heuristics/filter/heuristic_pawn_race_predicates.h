#pragma once
// Board tests of the heuristic path's Black pawn race rules. They read the
// board; a man lifted for a test is back before the test returns.

#include "board/chessboard.h"

// The Black king stands within one step of the square, or two steps away
// with a common neighbour White does not attack once the king has left.
bool CanBlackKingReachSquareInTwo(TChessboard* board, int square);

// Adds 1 to the counter when every square next to both squares holds a
// White man or is attacked by Black.
void CountIfBlackControlsPath(const TChessboard* board, int& counter, int fromFile, int fromRank, int toFile,
                              int toRank);

// 1 when a Black bishop, rook, queen, knight or blocked pawn stands next to
// the square, else -1.
int HasBlackFigureAroundSquare(const TChessboard* board, int file, int rank);

// Some Black pawn can push onto a square White does not take at once (or
// Black guards), or take a White man, its pin allowing.
bool CanBlackPawnStepSafely(TChessboard* board);

// A White pawn stands on the file below the rank.
bool HasWhitePawnOnFileBelowRank(const TChessboard* board, int file, int rank);

// Every square below the square on its file is empty.
bool IsFileEmptyBelowSquare(const TChessboard* board, int square);

// With the square emptied, White attacks a square below it on its file.
bool IsFileBelowSquareAttackedByWhite(TChessboard* board, int square);

// DoesWhiteControlSquareInRectangle with the man on the square lifted.
bool DoesWhiteControlRectangleAfterLift(TChessboard* board, int firstFile, int lastFile, int lastRank, int square);

// With the square emptied, White attacks some square of files first..last, ranks 0..last.
bool IsFileRangeAttackedByWhiteVacating(TChessboard* board, int firstFile, int lastFile, int lastRank, int square);

// A White pawn of the seventh rank has an empty promotion square that Black neither attacks
// nor can guard with one move.
bool HasWhitePawnFreePromotion(TChessboard* board);
