#pragma once
// The squares a man attacks, as the heuristic choice compares them between
// men.

#include "board/chessboard.h"
#include "board/short_square_list.h"

// Room for the most a man controls: a queen in the open, 27 squares.
using TControlledSquares = TSquareList<27>;

// The squares the man (of either colour) on the square attacks, each once:
// a slider's lines up to and including the first man, each axis only when
// its pin rule lets it move along it; a pinned knight's none; a king's
// neighbours; a pawn's two capture squares where its pin allows. An empty
// square lists nothing.
void ListSquaresControlledByMan(const TChessboard* board, int square, TControlledSquares* list);
