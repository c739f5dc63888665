#pragma once
// The board tests every forced-mate node asks on its hot path: repetition
// after a captured pawn, the count of Black officers off the edge that caps
// the depth after a queen move, and the gates of the fallback to the generic
// node (Black's officers boxed in). An officer is a bishop, rook, queen or
// knight. None of them changes the board (a man lifted for a test is back
// on return).

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

using TOffEdgeSquares = TSquareList<64>;

// The line's only capture so far took a Black pawn next to the Black king or
// on the first two ranks, and the board equals, but for that pawn's square,
// the line's root board or one of the boards 2, 4 or 6 plies after the root
// reached before any capture.
bool IsRepetitionButForCapturedPawn(const TChessboard* board);

// Black queens, rooks, bishops and knights off the edge (files b to g, ranks
// 2 to 7) that the board's kept-blocked list does not name.
std::uint8_t CountUnlistedBlackPiecesOffEdge(const TChessboard* board);

// Appends the off-edge squares holding the code, a1 to h8, each once.
void CollectOffEdgeSquaresOfFigure(const TChessboard* board, TOffEdgeSquares& list, TFigureCode code);

// Right after a White move: it took a Black officer, and Black has none left
// or every one is boxed in (AllBlackPiecesBlocked).
bool LastCaptureLeftBlackPiecesBlocked(TChessboard* board);

// Every Black officer has only Black men other than the king on the squares
// it could step to (its kind's neighbours, a knight's targets), and no
// boxing man of a bishop, rook or queen can step aside. True without
// officers.
bool AllBlackPiecesBlocked(TChessboard* board);

// Some Black man with a code of 0x84 or above has a first step
// (CanBlackFigureMove); false without Black officers.
bool CanAnyBlackPieceMove(TChessboard* board);
