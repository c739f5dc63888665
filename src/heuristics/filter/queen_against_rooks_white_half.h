#pragma once
// The White half of the small queen-against-rooks search: White, who has a
// queen, wins Black's rook or mates within the given number of White moves,
// each move a check or a threat of mate in one. A heuristic judgement for
// the candidate filter, never a proof.

#include "board/chessboard.h"

// White to move. False without a White queen or when a stop, pause or
// request is aimed at this thread. With one move left: false when Black has
// a queen or two rooks, true without a rook, and with one rook true when
// White takes it safely or mates in one. With more: some White move (the
// evasions in check; weighed and sorted, mates first, above three moves)
// that takes a Black rook while White keeps a queen Black cannot take, or
// that checks or threatens mate in one and after which every Black reply
// loses (DoAllBlackRepliesLose with the same count: Black's half lowers it).
// Moves are made on the board's child slot.
bool DoesWhiteWinWithinPlies(TChessboard* board, int plies);
