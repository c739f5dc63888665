#pragma once
// The Black king's flights counted with the king off its square, so that a
// square behind the king on a White line counts as covered.

#include <cstdint>

#include "board/chessboard.h"
#include "board/legal_move_counts.h"
#include "board/square_lift.h"

// CountBlackKingFlightSquares with the Black king taken off its square (put
// back before the call returns).
inline std::uint8_t CountBlackKingFlightsKingLifted(TChessboard* board) {
  TSquareLift king(board, board->BlackKingSquare());
  return CountBlackKingFlightSquares(board);
}
