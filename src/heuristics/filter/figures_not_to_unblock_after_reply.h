#pragma once
// The count of figures not to unblock after a Black reply, which the
// one-move evaluation compares for two replies. It runs the reply checks'
// search, so it lives apart from the evaluation's board tests, which the
// other rooms read too.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// The number of figures not to unblock after the Black move (made on the
// child slot); the context's kept-blocked bookkeeping is left as it was.
std::uint8_t CountFiguresNotToUnblockAfterBlackMove(TChessboard* board, TMove move);
