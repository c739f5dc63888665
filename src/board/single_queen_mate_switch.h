#pragma once
// The switch-on of the single-queen-mate heuristic.
//
// The pattern tests it asks (the blockade evaluation, the key squares) come
// through the installed hook tables; without them it finds no pattern.

#include <cstdint>

#include "board/chessboard.h"

// True when SH_SINGLEQUEENMATE is on after the call (it may set the bit and
// the pattern fields of the context). The key is not recomputed.
bool TryEnableSingleQueenMate(TChessboard* board);
// The same for a position the window shows: its permanent form holds at any
// ply count.
bool TryEnableSingleQueenMateOnShownBoard(TChessboard* board);
