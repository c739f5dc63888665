#pragma once
// Probes of single men: is a White figure shut in, does a White knight stand
// a jump away.

#include "board/chessboard.h"

// The White figure on the square is shut in: a knight whose every jump lands
// on a White man; a rook or queen whose orthogonal neighbours all hold White
// men; a bishop or queen whose free diagonal neighbours are only edge squares
// next to the Black king that White does not attack. True for other codes.
bool IsWhiteFigureShutIn(TChessboard* board, int square);

// A White knight a jump away from the square, not pinned to the White king.
bool CanWhiteKnightReachSquare(const TChessboard* board, int file, int rank);
