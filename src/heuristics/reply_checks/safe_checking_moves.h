#pragma once
// White's checking moves after a Black reply that do not simply lose the
// moved man or the checking man, counted up to two.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

namespace reply_checks {

// White to move. Writes the safe moves from out[0] (room for two) and
// returns their count, 0, 1 or 2 (counting stops at the second).
std::uint8_t CountSafeWhiteMoves(TChessboard* board, TMove* out);

}  // namespace reply_checks
