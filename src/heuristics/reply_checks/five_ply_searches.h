#pragma once
// Mate within five plies by a small forcing search: White's first move is
// free, every Black reply is answered by a mate in one or by a forcing
// second move (see forcing_second_moves.h) after which every legal answer
// allows a mate in one. What it proves goes to the temporary register (a
// mate as 3 or 5 plies, a failure as no mate within 3).

#include <cstdint>

#include "board/chessboard.h"

namespace reply_checks {

// White to move: 1 when White mates so within min(plies, 5) plies, else 0.
// The callers lower the plies of a copy to 5 where more remain.
std::uint8_t FindShortMateUpTo5Plies(TChessboard* board);

// The same without the register probe, the second moves restricted to
// checks that leave Black at most two legal answers.
std::uint8_t FindShortMateUpTo5PliesByChecks(TChessboard* board);

}  // namespace reply_checks
