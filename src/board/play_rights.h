#pragma once
// Does the line still carry a castling right or an en-passant chance? The
// history comes from the line: the root board of the context and the last
// moves of the board and its ancestors.

#include "board/chessboard.h"

// True when one-colour play is off, neither side keeps a castling right, and
// the side to move cannot take en passant right now.
bool HasNoCastlingOrEnPassantRights(const TChessboard* board);
