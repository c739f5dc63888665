#pragma once
// Where does a man of the root board stand now? Followed through the last
// moves of the line: a move from its square takes it along, a move onto its
// square takes it; castling moves the rook too and en passant takes the pawn
// beside, as the rules have it.

#include <cstdint>

#include "board/chessboard.h"

// The current square of the man that stood on the square on the root board
// of the line (the context's m_pRootNode); 255 when it was captured. A board
// that is itself the root, or has no context, answers the square itself.
std::uint8_t CurrentSquareOfRootPiece(const TChessboard* board, int square);

// The same for a man named by its square in the position after the line's
// first move: that move is not replayed.
std::uint8_t CurrentSquareOfRootPieceAfterFirstMove(const TChessboard* board, int square);
