#pragma once
// How much material a White move leaves hanging, in figure values and
// ranks: 0 nothing, up to 9 the queen. When the grade is the hanging value
// of ValueOfHangingWhiteHeavyPiece the context's exchange square keeps the
// square it named; otherwise the square is 255.

#include <cstdint>

#include "board/chessboard.h"

// The board after a White move, Black to move. The flag makes an even
// exchange of a minor piece count as a loss of one less than its value.
std::int8_t GradeLastWhiteMoveThreat(TChessboard* board, bool flag);

// A Black man of the kind attacks the square and may move there: not
// pinned off the line of its move (a knight on its king's line never may).
bool IsSquareAttackedByFreeBlackKnight(const TChessboard* board, int file, int rank);
bool IsSquareAttackedByFreeBlackBishop(const TChessboard* board, int file, int rank);
bool IsSquareAttackedByFreeBlackRook(const TChessboard* board, int file, int rank);
bool IsSquareAttackedByFreeBlackQueen(const TChessboard* board, int file, int rank);
