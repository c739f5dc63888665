#pragma once
// The White king's walk to the sea-snake approach square: whether the king
// is in step with the pendulum piece (it arrives with the right parity), and
// the square it steps to next.

#include <cstdint>

#include "board/chessboard.h"
#include "heuristics/sea_snake/node_pattern.h"

namespace sea_snake {

// The probe map M may be absent (null, or squares the node worked out
// itself); `square` is the pendulum piece's square or negative. Returns 1
// when the king should turn back (lose a tempo or go for a movable Black
// pawn first), 0 when it walks on. *step, when given, receives the square
// to step to (255: none found; left as it is when no step is chosen);
// *whitePawnOnRoute, when given, is set when a White pawn stands on the
// pattern's squares or on the king's route.
std::uint8_t ChooseSeaSnakeKingStep(TChessboard* board, const TAllowedSquares* map, int square, bool* whitePawnOnRoute,
                                    std::uint8_t* step);

}  // namespace sea_snake
