#pragma once
// Whether a White pawn on the seventh rank can promote safely, the board
// read as if White were to move: the reduced scorer's promotion tests.

#include "board/chessboard.h"

// The first White pawn on the squares first to 63 with a safe promotion;
// 0 when none. With first a seventh-rank square, scans from there.
int FindSafeWhitePromotion(TChessboard* board, int first);

// The same scan counting only promotions onto a square from which a queen
// would check the Black king along an empty line, without the pawn-cover
// exception.
int FindSafeCheckingWhitePromotion(TChessboard* board);
