#pragma once
// The White king's safe way up to the Black king: squares where it is safe
// from Black's men now and after Black has brought a man over, and the first
// step of a route over them. Both routines only read the board and context.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Appends to out (room for MAX_MOVES; appends beyond are refused) the moves
// by which Black's men, not already attacking the square, could come to bear
// on it: the king always considered, pawns by their own rules, other men
// unless frozen by a pin. Returns the number appended.
std::uint8_t ListBlackLinesToSquare(const TChessboard* board, int file, int rank, TMove* out);

// The square of the White king's first step on a safe route to the Black
// king's square, avoiding the context's m_ucKingAvoidSquares; 255 when none.
std::uint8_t FindWhiteKingPathStep(const TChessboard* board);

// The approach map both king-approach routes search (64 bytes, 1 allowed, 0
// not): no White man but the king, the Black king's square allowed, the
// avoid list and squares Black's men attack (a promotion square guarded once
// aside) refused; a square Black's men could come to bear on (the Black
// king's steps next to it aside) is allowed only when acceptLines, given
// those moves, says so (null: never).
using TBlackLinesTest = bool (*)(const TChessboard* board, const TMove* moves, int count);
void BuildKingApproachMap(const TChessboard* board, std::uint8_t* allowed, TBlackLinesTest acceptLines);

// The first step of a shortest White king route to the Black king over the
// map; 255 when there is none.
std::uint8_t FirstStepTowardBlackKing(const TChessboard* board, const std::uint8_t* allowed);
