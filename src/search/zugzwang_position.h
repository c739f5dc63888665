#pragma once
// The zugzwang positions of SH_ZUGZWANG: the position after a White first
// move that White aims to return to, with the Black pawns whose moves
// release Black from it.

#include <cstdint>

struct TChessboard;

// pos: the position after the White move (on a slot of a search context,
// with its parent). Its SH_ word becomes SH_ASSERTBLACKKINGSURROUNDED when
// the Black king has at most one flight square and White more than one
// officer, else 0 (key recomputed). pawns receives up to 23 squares of
// Black pawns with a move that is refused as doubtful or after which White
// has no mate within 11 plies; the count stands in the last byte.
void PrepareZugzwangPosition(TChessboard* pos, std::uint8_t (&pawns)[24]);
