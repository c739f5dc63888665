#pragma once
// The two forced-mate searches that the one-move evaluation of White's
// candidates asks directly, outside every dispatcher: candidate level 2 (its
// failed children retried at level 3) and level 3, the quicker-mate probe
// at depth setting 7, serial on the evaluating thread, storing what they
// prove in the temporary register without looking positions up at entry.

#include <cstdint>

#include "board/chessboard.h"

// White to move; the limit in moves (plies L = 2 x limit - 1). 1 when White
// forces mate within L plies and the plies left by the instance's
// candidates, else 0. Level is 2 or 3.
template <int Level>
std::uint8_t FindForcedMateOutsideGrid(TChessboard* board, std::uint16_t limit);

extern template std::uint8_t FindForcedMateOutsideGrid<2>(TChessboard*, std::uint16_t);
extern template std::uint8_t FindForcedMateOutsideGrid<3>(TChessboard*, std::uint16_t);
