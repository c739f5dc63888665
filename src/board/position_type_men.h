#pragma once
// The men of a single-queen-mate position type: those that belong to the
// type (fixed) and, among its Black pawns, those White may take without the
// type falling apart.

#include <cstdint>

#include "board/board_geometry.h"
#include "board/chessboard.h"
#include "board/figure_codes.h"
#include "board/short_square_list.h"

using TPosTypeMenList = TSquareList<64>;

// Fixed: every White man but the queens (the king included), every Black
// figure, and each Black pawn that stands on a column of fixed squares down
// to the second rank. Free pawns: the fixed Black pawns that no Black figure
// backs, directly or through a pawn chain, and whose pawn above (if any) no
// Black figure guards.
void SplitMenForPositionType(const TChessboard* board, TPosTypeMenList& fixed, TPosTypeMenList& freePawns);

// The split both position types make, on the squares from a1 up: `fixed`
// as above; a fixed Black pawn goes to `chosen` too when chosen(square)
// says so.
template <class TChosen>
void SplitFixedMen(const TFigureCode* squares, TPosTypeMenList& fixed, TPosTypeMenList& chosen, TChosen isChosen) {
  fixed.Clear();
  chosen.Clear();
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = squares[s];
    const auto square = static_cast<std::uint8_t>(s);
    if (code == EMPTY || code == WHITE_QUEEN || code == BLACK_KING) continue;
    if (!IsBlackPawnCode(code)) {
      fixed.Add(square);
      continue;
    }
    // Squares go from a1 up, so the column below a pawn is decided first.
    bool column = true;
    for (int below = s - 8; below >= 8 && column; below -= 8) column = fixed.Contains(static_cast<std::uint8_t>(below));
    if (!column) continue;
    fixed.Add(square);
    if (isChosen(s)) chosen.Add(square);
  }
}

// The same into the search context's two lists (none without a context).
void SplitMenForPositionType(TChessboard* board);
