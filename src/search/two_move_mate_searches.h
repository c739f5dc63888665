#pragma once
// Two small mate searches whose verdicts are stored in the temporary
// register so that later visits of the position are free. White to move; on
// success the mating first move is in the context's found-move slot. Moves
// are made on the board's child slots.
//
// A store happens only under the store guard (problems of 10 plies or more
// at the root, 3 plies or more left, no stop or reorder request for this
// thread, no pause, stores not forbidden by the context, a position the
// register can compare), and a "no mate" entry only when no Black reply was
// declared doubtful on the way: an entry is never a guess.

#include "board/chessboard.h"

// Mate in two by every White first move against every Black reply, each
// answered by a mate in one: the full-width twin of the mate-in-two test.
// A stalemating first move fails.
bool IsWhiteMateInTwoFullWidth(TChessboard* board);

// Mate in two or three: every White first move against every Black reply in
// full; a reply not mated at once needs a second White move from a narrow
// set (checks, captures that keep a line on the Black king, queen
// promotions no Black man can take) after which every Black reply is mated
// at once. A check with three or more evasions is not followed. The mate is
// stored at 5 plies when a second move was needed, else at 3; a failure is
// stored as no mate in 3 plies only (a quiet mate in three is not looked
// for). The board needs 3 plies or more; with fewer than 5 the second move
// must mate at once.
bool SearchMateAfterWhiteCaptures(TChessboard* board);
