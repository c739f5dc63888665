#pragma once
// Plain counts of the men on the 64 squares by kind and colour, as the start
// counts of a problem and the material tests read them.

#include <cstdint>

#include "board/chessboard.h"

// Counts, in one pass over the squares: the men other than pawns (kings
// included), the pawns (the capture-only Black pawn 0xA2 included), the White
// men other than pawns (the king included) and the White pawns. Reads the
// squares only, never the board's own counters.
void CountMenByKind(const TChessboard* board, std::uint8_t& figures, std::uint8_t& pawns, std::uint8_t& whiteFigures,
                    std::uint8_t& whitePawns);
