#pragma once
// Mate within nine plies by the forcing search of the five-ply search
// (five_ply_searches.h), widened: an answer not met by a mate in one may
// still be overcome by a mate by a forcing move, or (when Black's answer
// checks with a man White can take) by a mate in two; a Black reply that
// checks with a man White can take is answered by taking it; and one such
// reply may be left for a last test after all others are answered. What it
// proves goes to the temporary register (a mate as 3 or 9 plies, a failure
// as no mate within 3).

#include <cstdint>

#include "board/chessboard.h"

namespace reply_checks {

// White to move: 1 when White mates so within min(plies, 9) plies, else 0.
std::uint8_t FindShortMateUpTo9Plies(TChessboard* board);

// The same search without the register probe (its results are stored all
// the same).
std::uint8_t ShortMateProbeWithCheckEvasions(TChessboard* board);

}  // namespace reply_checks
