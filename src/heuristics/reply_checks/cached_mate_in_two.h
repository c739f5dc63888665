#pragma once
// Mate within min(plies, 3) by a forcing first move (a check, a king move
// into the opposition, a capture near the Black king), with the temporary
// register's answer first; a mate found is stored for 3 plies.

#include "board/chessboard.h"

namespace reply_checks {

// White to move. A quiet mating idea of another kind is not found.
bool IsWhiteMateInTwoCached(TChessboard* board);

}  // namespace reply_checks
