#pragma once
// Two small mate searches whose answers are stored in the temporary register
// so that later visits of the position are free. White to move; on success
// the mating first move is in the context's found-move slot. Moves are made
// on the board's child slots.
//
// A store happens only under the store guard (problems of 10 plies or more
// at the root, 3 plies or more left, no stop or reorder request for this
// thread, no pause, stores not forbidden by the context, a position the
// register can compare), and a "no mate" entry only when no Black reply was
// declared doubtful on the way: an entry is never a guess.

#include "board/chessboard.h"

// Mate in two moves (3 plies) over every White first move and every Black
// reply, then mate in one. A stalemating first move fails.
bool IsWhiteMateInTwoFullWidth(TChessboard* board);

// Mate in two or three moves over every White first move and every Black
// reply, White's second move taken only from its checks, the captures that
// keep a line on the Black king, and safe queen promotions, each answered
// by a mate in one (a check with three or more evasions is not followed).
// A mate needing a second move is stored at 5 plies, else at 3.
bool SearchMateAfterWhiteCaptures(TChessboard* board);
