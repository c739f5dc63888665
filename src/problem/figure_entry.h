#pragma once
// One man of a White or Black figure list, read and set on the board: the
// lists of problem files and of pasted problems are written alike.

#include "board/chessboard.h"
#include "problem/problem_file_lexer.h"

// Throws TTextError for a square off the board or one already occupied.
void PlaceNextFigureEntry(TChessboard* board, TTextCursor& cursor, bool white);
