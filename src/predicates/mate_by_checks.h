#pragma once
// A cheap forcing-line probe: White checks, each leaving Black at most one
// defence, ending in mate within seven plies. True proves a mate; false
// proves nothing. Moves are made on child slots of the board's context.

#include "board/chessboard.h"

// White to move; the ply limit is the plies remaining, at most 7.
bool IsMateByChecksWithSingleDefences(TChessboard* board);

// The recursive continuation: true when White mates in one; false when the
// smaller of the limit and the plies remaining is 1; otherwise the same check
// loop with its own limit.
bool IsMateByChecksWithinLimit(TChessboard* board, int plyLimit);

// The same probe that also follows a check Black can take, when it is a
// capture by a man other than White's only queen, White keeps a queen, and
// the Black king (lifted) has at most one flight: the single defence may
// then take the checking man.
bool IsMateByChecksAllowingRecapture(TChessboard* board);
bool IsMateByChecksAllowingRecaptureWithin(TChessboard* board, int plyLimit);
