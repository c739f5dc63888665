#pragma once
// The switch-on of the single-queen-mate heuristic.
//
// The pattern tests it asks (blockade evaluation, key squares) are stand-ins
// that never find the pattern yet, so make-move does not switch the
// heuristic on by itself.

#include <cstdint>

#include "board/chessboard.h"

// True when SH_SINGLEQUEENMATE is on after the call (it may set the bit and
// the pattern fields of the context). The key is not recomputed.
bool TryEnableSingleQueenMate(TChessboard* board);
// The same for a position the window shows: its permanent form holds at any
// ply count.
bool TryEnableSingleQueenMateOnShownBoard(TChessboard* board);
