#pragma once
// Mate within three plies by a forcing first move: a check that mates at
// once, a check of the kinds below after which every Black reply allows a
// mate in one, or a capture that forms a battery or a pin against the
// Black king and after which every reply allows a mate in one. With little
// White material, positions where the Black king has too many flights are
// refused before any move is made.

#include "board/chessboard.h"
#include "board/move.h"

namespace reply_checks {

// White to move.
bool IsWhiteMateInTwoByForcingMove(TChessboard* board);

// The testers, each making the move on the board's child slot: the move is
// legal and gives check, and Black has no legal move (the first); or, for
// the others, either that, or more than one ply is left and every Black
// reply allows a mate in one.
bool IsMateByCheckingMove(TChessboard* board, TMove move);
bool IsMateInTwoByCheckingMove(TChessboard* board, TMove move);

}  // namespace reply_checks
