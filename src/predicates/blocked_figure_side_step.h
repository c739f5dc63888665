#pragma once
// Can a kept-blocked Black figure, having come one step from its home
// square, step aside there instead of going on along its line?

#include "board/chessboard.h"

// By the figure code: a bishop has a diagonal neighbour across its way of
// travel (fileStep, rankStep), on the board and without a Black man; a rook
// the same among the orthogonal neighbours across its way; a queen a
// neighbour without a Black man more than one king step from the home
// square, or a Black man there with a square without a Black man beyond it
// in the same direction. Any other code: false.
bool CanBlockedFigureSideStep(const TChessboard* board, int homeSquare, int square, TFigureCode code, int fileStep,
                              int rankStep);
