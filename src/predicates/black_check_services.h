#pragma once
// Black move questions the checking-move test asks: a queen's check, a man's
// move off a line, the men that can step onto a square. Pins against the
// Black king are respected; men lifted for a test are put back.

#include <cstdint>

#include "board/chessboard.h"

// True when the Black queen on the square can check with its next move: a
// square along its rays, empty or holding a White man (the ray ends there),
// from which it sees the White king along a clear line, the pin rule
// allowing the move.
bool CanBlackQueenGiveCheck(const TChessboard* board, int square);

// True when the Black man on the square has a legal move in a direction other
// than (fileStep, rankStep) and its reverse. The king needs a neighbour
// without a Black man that White does not attack once the king is lifted.
bool CanBlackFigureMoveOffLine(TChessboard* board, int file, int rank, int fileStep, int rankStep);

// The Black men other than the king that can legally move onto the empty
// square, as (file, rank) pairs from outPairs[0]; outPairs holds 16 pairs.
// Returns their count.
std::uint8_t AnalyseBlackPawnAdvance(const TChessboard* board, int file, int rank, std::uint8_t* outPairs);
