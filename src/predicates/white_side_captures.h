#pragma once
// The captures of every White man on the board.

#include "board/board_geometry.h"
#include "board/chessboard.h"
#include "board/move.h"
#include "predicates/white_captures.h"

// Every White capture, the men taken from a1 to h8 (GenerateWhiteCaptures
// for each); room for MAX_MOVES, never more written. Returns the count.
inline int ListWhiteCaptures(const TChessboard* board, TMove* out) {
  int n = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (!IsWhite(board->m_ucSquares[s])) continue;
    TMove captures[FIGURE_CAPTURES_CAPACITY];
    const int k = GenerateWhiteCaptures(board, s, captures);
    for (int i = 0; i < k && n < MAX_MOVES; ++i) out[n++] = captures[i];
  }
  return n;
}
