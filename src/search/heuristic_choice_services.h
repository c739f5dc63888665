#pragma once
// Position tests that the short solvers and the sea-snake analyses ask of
// the heuristic choice: the pawn cage of the Black king and the squares of
// the men the problem's sort indications name; and the two square filters
// of its edge rules.

#include "board/chessboard.h"
#include "board/short_square_list.h"

// The Black king on the eighth rank (files b to g) is walled in by two White
// pawns on the sixth rank beside its file, White has no figure, and the four
// squares beside the king and beside the square in front of it are empty and
// unguarded by Black men other than the king.
bool IsBlackKingCagedByPawns(const TChessboard* board);

// Appends the squares where the men named by the problem's sort-indication
// squares stand now (ascending by their named square, none twice, none
// captured): traced from the position after the line's first move while the
// problem has indicated replies, else from the root. Squares beyond the
// list's room are dropped.
void CollectSortIndicationSquares(const TChessboard* board, TShortSquareList* out);

// Appends to out (not cleared first) the squares of the list that hold a
// rook or a queen; returns out's count.
std::uint8_t FilterRookAndQueenSquares(const TChessboard* board, TShortSquareList* out, const TShortSquareList& in);

// Appends to out the squares of the list close to the Black king's lines
// (IsSquareCloseToBlackKingLine: on or beside its file or rank, and near it
// or with few men between); returns out's count.
std::uint8_t FilterSquaresCloseToBlackKing(const TChessboard* board, TShortSquareList* out, const TShortSquareList& in);
