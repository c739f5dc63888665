#pragma once
// How the sea-snake generation judges a square for the White king: could
// one Black pawn step cut it off from its approach square, can the pendulum
// piece punish the step, and three estimates of king routes over probe
// maps. The board is left as it was.

#include <cstdint>

#include "board/chessboard.h"

namespace sea_snake {

// The White king on (file, rank) is attacked there, or one Black pawn step
// on that file leaves it no route to the approach square. Throws
// std::logic_error "Error in CanWhiteKingBeCaughtOnAnIsland" for a square
// holding anything but nothing or a Black pawn.
bool CanWhiteKingBeCaughtOnAnIsland(TChessboard* board, int file, int rank);

// Black to move: the pendulum piece, shuttling, cannot punish the White
// king's step to (file, rank).
bool IsKingSquareSafeFromPendulum(TChessboard* board, int file, int rank);

// The king's route length from `from` to target through the Black pawn on
// pawn once it has advanced; 255 when none is found.
int KingRouteLengthThroughPawnSquare(TChessboard* board, int from, int pawn, int target);

// The king's route estimate from `from` after a Black pawn advance; 255
// (as a signed byte, -1) none.
std::int8_t KingRouteAfterPawnAdvances(TChessboard* board, int from);

// The nearest Black pawn around (file, rank) that the king can reach and
// take without being cut off: {square, path length}, or {NO_SQUARE, 127}.
struct TNearestPawn {
  std::uint8_t m_ucSquare = NO_SQUARE;
  std::uint8_t m_ucLength = 127;
};
TNearestPawn FindNearestReachablePawn(TChessboard* board, int file, int rank);

// Shared by the nearest-pawn search and the scoring's king scan: walking
// down from the square below the Black pawn, over Black pawns, the first
// other square is empty or the White king.
bool IsFileBelowPawnFree(const TChessboard* board, int pawn);

}  // namespace sea_snake
