#pragma once
// Two board questions that the Black-reply scorer's rules and the reply
// checks both ask: the White king's step out of a net, and an attack on a
// square by a White man other than the king.

#include "board/chessboard.h"

// The White king has a legal step: WhiteKingHasFlightSquare, with Black to
// move asked after a Black pass (false when Black is in check and cannot
// pass). Only one-square steps count, castling not: the rules ask whether
// the king can step out of a net around it.
bool WhiteKingHasLegalMove(TChessboard* board);

// A White man other than the king attacks the square (ray scans).
bool IsSquareAttackedByWhiteWithoutKing(const TChessboard* board, int file, int rank);
