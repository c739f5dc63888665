#pragma once
// Mate in two by every White first move against every Black reply, each
// answered by a mate in one: the full-width twin of the mate-in-two test,
// whose verdict is stored in the temporary register so that later visits of
// the position are free. White to move; on success the mating first move is
// in the context's found-move slot. Moves are made on the board's child
// slots.
//
// A store happens only under the store guard (problems of 10 plies or more
// at the root, 3 plies or more left, no stop or reorder request for this
// thread, no pause, stores not forbidden by the context, a position the
// register can compare), and a "no mate" entry only when no Black reply was
// declared doubtful on the way: an entry is never a guess.

#include "board/chessboard.h"

// A stalemating first move fails.
bool IsWhiteMateInTwoFullWidth(TChessboard* board);
