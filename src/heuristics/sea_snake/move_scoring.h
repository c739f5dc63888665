#pragma once
// The final order of the sea-snake move list: every move weighted by how
// it brings the White king to its target and approach squares, takes the
// Black pawns it can reach, or moves a White man again; nothing removed.
// White to move; the board is left as it was.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "heuristics/sea_snake/node_pattern.h"

namespace sea_snake {

// The arguments of the scoring: the king's target square T, the approach
// square A, the remembered square R (NO_SQUARE for any of them unset) and
// the allowed squares.
struct TScoringSquares {
  std::uint8_t m_ucTarget = NO_SQUARE;
  std::uint8_t m_ucApproach = NO_SQUARE;
  std::uint8_t m_ucRemembered = NO_SQUARE;
};

// Weights (byte 3, signed) and sorts the moves; the count, unchanged. The
// guarded form serves a first pendulum square that other Black men guard.
int ScoreSeaSnakeMoves(TChessboard* board, int count, TMove* moves, const TScoringSquares& squares,
                       const TAllowedSquares& allowed);
int ScoreSeaSnakeMovesGuarded(TChessboard* board, int count, TMove* moves, const TScoringSquares& squares,
                              const TAllowedSquares& allowed);

}  // namespace sea_snake
