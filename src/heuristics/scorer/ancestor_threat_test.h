#pragma once
// Whether White was threatening mate at an earlier board of the line: Black,
// to move there, passes instead of playing the line's move, and White mates
// within three moves. The boards of the line are rebuilt afterwards in
// their slots, so that the caller finds them where they were.

#include "board/chessboard.h"

// board: the newest board of the line; ancestor: a board above it in its
// parent chain with Black to move. False at once when Black is in check on
// the ancestor, and when the ancestor is not above the board in its chain.
bool ThreatensMateInThreeAtAncestor(TChessboard* board, TChessboard* ancestor);
