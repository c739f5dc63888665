#pragma once
// The last chance of a White move that failed its threat test: it leaves a
// materially weaker Black in zugzwang with its king boxed in.

#include "board/chessboard.h"
#include "board/move.h"

// board: before the move; child: after it (Black to move). All of, in this
// order: the child has at least 3 plies; White's material on the child
// (queen 9, rook 5, bishop and knight 3, pawn 1) exceeds Black's; the Black
// king's flights on the child (king lifted) number at most f, f being 1
// when the move took a bishop, rook, queen or knight, or a pawn whose
// promotion the capturing man alone stops (CanBlackPawnPromote), else 0;
// no White piece is en prise; and Black, after a White pass, has an
// acceptable move exactly when the king has a flight.
bool PassesZugzwangRule(const TChessboard* board, TChessboard* child, const TMove& move);
