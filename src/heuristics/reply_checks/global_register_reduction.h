#pragma once
// The reduction of a position to one the global register can judge: the
// Black pawns that take no part in the play taken off.

#include "board/chessboard.h"

namespace reply_checks {

// A Black pawn stands next to the Black king.
bool HasBlackPawnNextToBlackKing(const TChessboard* board);

// Takes off the Black pawns far from both kings' lines and asks the global
// register: true when the register knows the reduced position is not won
// within the plies left plus two (and no stalemate that a removed mobile
// pawn would have prevented explains it). The board is changed; callers
// restore it.
bool TryReducePositionToGlobalRegister(TChessboard* board);

}  // namespace reply_checks
