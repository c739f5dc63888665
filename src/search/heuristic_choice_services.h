#pragma once
// Routines of the special-heuristic choice that the short solvers ask.
//
// TODO(special-heuristic choice): built from the short contracts the
// callers rely on; the module's own versions replace them.

#include "board/chessboard.h"
#include "board/short_square_list.h"

// Black to move and not in check: Black passes on the board's child slot;
// the pass board, or null when no pass can be made.
TChessboard* MakeBlackNullMove(TChessboard* board);

// The Black king on the eighth rank (files b to g) is walled in by two White
// pawns on the sixth rank beside its file, White has no figure, and the four
// squares beside the king and beside the square in front of it are empty and
// unguarded by Black men other than the king.
bool IsBlackKingCagedByPawns(const TChessboard* board);

// Appends the squares where the men named by the problem's sort-indication
// squares stand now (ascending by their named square, none twice, none
// captured): traced from the position after the line's first move while the
// problem has indicated replies, else from the root.
void CollectSortIndicationSquares(const TChessboard* board, TShortSquareList* out);
