#pragma once
// The switch-on of the single-queen-mate heuristic, and the writes of its
// pattern fields (TSingleQueenMateLine): the switch sets the pattern up, the
// search's single-queen-mate search resets it and steps through its key
// squares with the routines at the end.
//
// The pattern tests it asks (the blockade evaluation, the key squares) come
// through the installed hook tables; without them it finds no pattern.

#include <cstdint>

#include "board/chessboard.h"
#include "board/heuristic_line_state.h"

// True when SH_SINGLEQUEENMATE is on after the call (it may set the bit and
// the pattern fields of the context). The key is not recomputed.
bool TryEnableSingleQueenMate(TChessboard* board);
// The same for a position the window shows: its permanent form holds at any
// ply count.
bool TryEnableSingleQueenMateOnShownBoard(TChessboard* board);

// The packed key squares, their variant (0 by key squares, 1 permanent, -1
// none) and the key square tried.
inline void SetSingleQueenMateSquares(TSingleQueenMateLine& line, std::uint32_t squares, std::int8_t variant) {
  line.m_uiSingleQueenMateSquares = squares;
  line.m_cSingleQueenMateVariant = variant;
}
inline void SelectSingleQueenMateKey(TSingleQueenMateLine& line, int index) {
  line.m_ucSingleQueenMateIndex = static_cast<std::uint8_t>(index);
}
