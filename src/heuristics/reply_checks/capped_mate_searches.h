#pragma once
// The short mate searches of the blocks, each by the plies left on the
// board after the reply: the shortest test that fits, and where more plies
// remain than the test may look, the test on a capped copy: the board
// copied whole into its child slot, standing in its place in the line (its
// parent the board's parent) with the plies set to the cap.

#include <cstdint>

#include "board/chessboard.h"

namespace reply_checks {

TChessboard* CappedCopy(TChessboard* board, std::uint16_t plies);

// Mate in one; in two within 3 plies.
bool IsMateInTwoWithin3Plies(TChessboard* board);
// Mate in one; in two by a first check within 3 plies.
bool IsMateInTwoByCheckWithin3Plies(TChessboard* board);
// Mate in one; in two by a check with a single quiet reply within 3 plies.
bool IsMateInTwoByCheckWithOneReplyWithin3Plies(TChessboard* board);
// Mate in one; in two; in three whose second move checks, within 5 plies.
bool IsMateInThreeByCheckOnSecondMoveWithin5Plies(TChessboard* board);
// Mate in one; in two by a forcing first move (cached) within 3 plies; in
// three within 5 plies (the register asked first).
bool IsMateInThreeCachedWithin5Plies(TChessboard* board);
// Mate in one; in two; the five-ply forcing search within 5 plies.
bool IsShortMateWithin5Plies(TChessboard* board);
// As above, then the nine-ply forcing search within 9 plies.
bool IsShortMateWithin9Plies(TChessboard* board);

}  // namespace reply_checks
