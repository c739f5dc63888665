#pragma once
// Where does a man of the root board stand now? Followed through the last
// moves of the line (castling moves the rook too, en passant takes beside).
// TODO(special-heuristic choice): built from the short contract the board
// predicates rely on; the module's own version replaces it.

#include <cstdint>

#include "board/chessboard.h"

// The current square of the man that stood on the square on the root board
// of the line (the context's m_pRootNode); 255 when it was captured. A board
// that is itself the root, or has no context, answers the square itself.
std::uint8_t CurrentSquareOfRootPiece(const TChessboard* board, int square);
