#pragma once
// Trials of White's captures, man by man, on the child slot.

#include "board/board_geometry.h"
#include "board/chessboard.h"
#include "board/move.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_captures.h"

// White to move: the captures of each White man in turn, a1 to h8, made on
// the child slot (a refused one passed over) until test(child), or
// test(child, move), answers true; false when none does or no ply is left.
template <class TTest>
bool SomeWhiteCapturePasses(TChessboard* board, TTest test) {
  for (const int square : board_geometry::kAllSquares) {
    if (!IsWhite(board->m_ucSquares[square])) continue;
    TMove captures[FIGURE_CAPTURES_CAPACITY];
    const int n = GenerateWhiteCaptures(board, square, captures);
    if (SomeListedWhiteMovePasses(board, captures, n, test)) return true;
  }
  return false;
}
