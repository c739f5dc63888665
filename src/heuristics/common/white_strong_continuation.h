#pragma once
// Whether a Black move that does not allow mate in one still leaves White a
// strong way on: the safe-move count of the heuristic choice passes over such
// a move. The board is left as it was; moves are made on its child slots.

#include "board/chessboard.h"

// White to move: with three plies or more left, a White pawn on the sixth
// rank has an advance that prepares a checking promotion, or a White capture
// that gives no check and leaves the taking man safe keeps White a mate in
// one after a Black pass. False with fewer plies (the mate in one itself is
// the caller's own test).
bool HasWhiteStrongContinuation(TChessboard* board);
