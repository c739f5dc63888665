#pragma once
// The quick-mate tests of the node generator for a White king in check:
// after a White evasion (Black to move), has Black a reply that escapes?
// Each reply is answered by a quicker-mate probe (cap 9, or 11 for the
// tracked piece leaving its squares), run without SH_SEASNAKE. The evasion
// counts as mating only when no reply escapes.

#include "board/chessboard.h"

// The evasion took the checking man.
bool BlackEscapesAfterCheckerCaptured(TChessboard* board);

// Any other evasion; the board's parent is the position before it, whose
// last move (Black's check) went from R to S.
bool BlackEscapesAfterEvasion(TChessboard* board);

// White to move: White has a move after which Black is mated at once, or
// after which exactly one legal Black reply escapes a short mate and that
// reply is the given move (from and to).
bool WhiteForcesManBack(TChessboard* board, int from, int to);
