#pragma once
// The White king's approach square of the sea-snake plan.

#include <cstdint>

#include "board/chessboard.h"

namespace sea_snake {

// A square next to a or b that the White king can reach over squares the
// king-square probes allow, chosen so that the square beside it can then be
// won: the nearest such to the king; failing that, a square beside a Black
// man that guards the Black king and that White attacks; NO_SQUARE when
// there is none. record: the pattern's bytes (0 and 1 the pendulum squares,
// 4 the pendulum piece). The board is left as it was.
std::uint8_t FindWhiteKingApproachSquare(TChessboard* board, std::uint8_t a, std::uint8_t b,
                                         const std::uint8_t* record);

}  // namespace sea_snake
