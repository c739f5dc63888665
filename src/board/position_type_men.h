#pragma once
// The men of a single-queen-mate position type: those that belong to the
// type (fixed) and, among its Black pawns, those White may take without the
// type falling apart.

#include "board/chessboard.h"
#include "board/short_square_list.h"

using TPosTypeMenList = TSquareList<64>;

// Fixed: every White man but the queens (the king included), every Black
// figure, and each Black pawn that stands on a column of fixed squares down
// to the second rank. Free pawns: the fixed Black pawns that no Black figure
// backs, directly or through a pawn chain, and whose pawn above (if any) no
// Black figure guards.
void SplitMenForPositionType(const TChessboard* board, TPosTypeMenList& fixed, TPosTypeMenList& freePawns);

// The same into the search context's two lists (none without a context).
void SplitMenForPositionType(TChessboard* board);
