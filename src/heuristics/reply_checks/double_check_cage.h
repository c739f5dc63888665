#pragma once
// A White double check after which the Black king keeps fewer than three
// flight squares: the front man of a battery moves off the line and checks
// itself.

#include <cstdint>

#include "board/chessboard.h"

namespace reply_checks {

// White to move; the second argument is not read.
bool CanWhiteDoubleCheckLeavingFewFlights(TChessboard* board, std::uint8_t = 0);

}  // namespace reply_checks
