#pragma once
// Castling rights are not stored: they follow from the line. A king or rook
// is unmoved when it stands where the root board of the search context has
// the same code and no move of the line landed on its square (a rook that
// went away and came back has a move of the line landing on its square).

#include "board/chessboard.h"

// True when the last move of the board, or of an ancestor reached through
// m_pParent, landed on the square. The walk stops at the first board without
// a parent and does not look at that board's own last move.
bool HasLineMoveLandedOn(const TChessboard* board, int square);

// True when the root board holds the same codes as this board on both
// squares and no move of the line landed on either. False for a board
// without a search context or root board.
bool AreCastlingMenUnmoved(const TChessboard* board, int kingSquare, int rookSquare);
