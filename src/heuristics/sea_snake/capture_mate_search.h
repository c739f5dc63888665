#pragma once
// After a Black move that a king-square probe made (White to move): does
// White win at once? Either a short mate within the plies left, or a White
// capture that leaves Black no escape, or a White move after which every
// Black reply but taking the last move back allows a short mate. Levels 5
// to 1 set how deep the inner tests go. A board with no plies left is
// never moved on: no win is shown there.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/short_square_list.h"

namespace sea_snake {

// The winning White king destinations a search collects (at most 23).
using TKingSquareList = TShortSquareList;

// blackMove: the Black move that led to the board (only its squares are
// read); kingSquares: may be null; record: the pattern record's bytes (0
// and 1 the pendulum squares, 4 the pendulum piece), handed to the test
// that ignores that piece's quiet moves.
template <int Level>
bool FindShortMateOrMateAfterCapture(TChessboard* board, TMove blackMove, TKingSquareList* kingSquares,
                                     const std::uint8_t* record);

// Black to move: some reply (other than the exact retreat along blackMove,
// the Black move two plies earlier) is not refuted by the short tests.
template <bool Deep>
bool HasBlackReplyAvoidingShortMate(TChessboard* board, TMove blackMove);

// After White's capture and Black's reply (White to move): a short mate by
// the plies left, the deepest probe capped at 9 plies.
bool ShortMateAfterCaptureReply(TChessboard* board);

// Adds the square unless listed or the list is full (or absent).
inline void AddSquareOnce(TShortSquareList* list, std::uint8_t square) {
  if (list != nullptr && !list->Contains(square) && list->m_ucCount < TKingSquareList::kCapacity) list->Add(square);
}

}  // namespace sea_snake
