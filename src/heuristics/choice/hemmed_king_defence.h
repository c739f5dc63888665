#pragma once
// The one Black reply that holds a hemmed-in king: the sweeping-rook search
// plays White's checks and expects Black to have a single answer.

#include "board/chessboard.h"
#include "board/move.h"

// Black to move after a White move: the Black king has at most one flight
// square and exactly one legal reply is not met by mate in one (out of
// check, taking the checker or moving the king always holds); that reply
// goes to *out.
bool FindSingleBlackDefenceOfHemmedKing(TChessboard* board, TMove* out);
