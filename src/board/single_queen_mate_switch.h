#pragma once
// The switch-on of the single-queen-mate heuristic and the split of the men
// that its position types need.
//
// The pattern tests it asks (blockade evaluation, key squares) are stand-ins
// that never find the pattern yet, so make-move does not switch the
// heuristic on by itself. TODO(special-heuristic choice): the split of
// fixed and blocked men belongs to the choice's pawn-pattern routines and
// waits for them.

#include <cstdint>

#include "board/chessboard.h"

// True when SH_SINGLEQUEENMATE is on after the call (it may set the bit and
// the pattern fields of the context). The key is not recomputed.
bool TryEnableSingleQueenMate(TChessboard* board);
// The same for a position the window shows: its permanent form holds at any
// ply count.
bool TryEnableSingleQueenMateOnShownBoard(TChessboard* board);

// Fills the context's m_ucPosTypeMenSquares (White men except queens, Black
// men except the king) and m_ucBlockedPawnSquares with their counts.
void SplitMenForPositionType(TChessboard* board);
