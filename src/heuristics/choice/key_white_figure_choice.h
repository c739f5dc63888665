#pragma once
// The key White figure: a White rook or bishop that pins a Black man to the
// Black king and so holds Black's defence together. The choice keeps it in
// place with SH_KEYWHITEFIGURE; the relaxation and the per-reply checks read
// the squares recorded here.

#include "board/chessboard.h"

// Finds such a figure; on success sets SH_KEYWHITEFIGURE and records the
// figure's square, the pinned man's square and whether it is a rook.
bool ChooseKeyWhiteFigure(TChessboard* board);
// The pin of the man on `pinned` by the figure on `figure` lasts: White
// cannot break open the king's side across a rook's line with two heavy
// pieces, and Black cannot move a man safely onto the figure's square.
bool IsKeyPinDurable(TChessboard* board, int figure, int pinned);
// White queens plus the rooks that reach (file, rank) directly or over one
// corner square Black does not attack are two or more.
bool CanTwoWhiteHeavyPiecesReachSquare(const TChessboard* board, int file, int rank);
