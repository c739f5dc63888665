#pragma once
// May a board be looked up in, or stored into, the temporary register? Its
// items hold the 64 squares only, so a position counts as the stored one only
// when no right that the squares do not show is in play: no en-passant
// capture, and castling rights equal to what the kings and rooks on their
// home squares suggest. One-colour play is handled by the callers.

#include "board/chessboard.h"

// False when the last move was a pawn's double step with an enemy pawn
// beside it (the opponent's king not in check, or in check from that pawn
// only), or when for either side the castling rights the squares show
// (2 for the a-rook, 1 for the h-rook, with the king on its home square)
// differ from the rights the line has (king and rook on their squares on
// the line's root board and no move of the line landed there).
bool IsRegisterComparable(const TChessboard* board);
