#pragma once
// Does Black have a legal move that checks the White king? Found square by
// square from the White king's position (crossing squares of lines, knight
// jumps, pawn squares, discovered lines, castling), returning at the first
// check; no move list is generated. Men lifted for a test are put back.

#include "board/chessboard.h"

// Black to move. In check it hands over to HasBlackCheckingMoveWhenInCheck.
bool HasBlackCheckingMove(TChessboard* board);

// Black to move and in check: the same among the moves that answer the check.
bool HasBlackCheckingMoveWhenInCheck(TChessboard* board);
