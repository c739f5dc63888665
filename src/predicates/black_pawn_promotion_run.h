#pragma once
// Can a Black pawn run down its file to promotion: can White take it now or
// stop it on the way? Asked on the board after a Black reply.

#include <cstdint>

#include "board/chessboard.h"

inline constexpr std::int8_t PAWN_RACE_STOPPED = 0;
inline constexpr std::int8_t PAWN_RACE_RUNS = 1;
inline constexpr std::int8_t PAWN_RACE_DOUBTFUL = -1;  // White's only means are contested

// The Black pawn on (file, rank): PAWN_RACE_STOPPED, PAWN_RACE_RUNS or
// PAWN_RACE_DOUBTFUL. With Black to move a capture onto a White man that
// runs on (or promotes) and that White does not cover answers at once; with
// White to move, the king or a pawn taking it, or a lone White piece that
// takes it without releasing another pawn, stops it. The path down the file
// is then walked: a White or Black pawn in the way, a square White takes
// on, or the White king beside an unguarded square stops it. With few White
// men every attacker of a path square is weighed. Men lifted for a test are
// put back.
std::int8_t CanBlackPawnRunToPromotion(TChessboard* board, int file, int rank);
