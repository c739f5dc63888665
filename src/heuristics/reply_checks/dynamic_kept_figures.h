#pragma once
// Black figures White's plan needs to stay where they are, added at the root
// to those FindFiguresNotToUnblock chose, in a few material situations: a
// lone White queen against a rook beside the Black king, a queen against one
// minor piece with Black pawns round the king, one White pawn about to
// promote, and heavy White material against a king beside its own advanced
// pawn. The additions go to the search context's dynamic candidate list.

#include <cstdint>

#include "board/chessboard.h"

namespace reply_checks {

// list, count: the squares just chosen, never added again.
void FindDynamicFiguresNotToUnblock(TChessboard* board, const std::uint8_t* list, int count);

// The squares share a line: a pawn of either colour stands strictly between them.
bool IsPawnBetweenSquares(const TChessboard* board, int file1, int rank1, int file2, int rank2);

// The Black man on the square can go to a square Black defends and no White
// pawn covers (the king: to a neighbour another Black man guards and White
// does not attack).
bool CanBlackManMoveToDefendedSquare(TChessboard* board, int square);

}  // namespace reply_checks
