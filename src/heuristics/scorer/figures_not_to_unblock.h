#pragma once
// The scorer's questions about the Black figures SH_DONTLETFIGUREUNBLOCK
// keeps blocked: is a square on the board's list, does a reply free a boxed
// figure by leaving the square beside it, and does a reply shut a listed
// figure in further (the list then following a figure the reply moved).

#include <cstdint>

#include "board/chessboard.h"

// Under SH_DONTLETFIGUREUNBLOCK the first slot in use of the board's list
// that holds the square; 255 none.
std::uint8_t FindFigureNotToUnblockSlot(const TChessboard* board, int square);

// Under SH_DONTLETFIGUREUNBLOCK the square is in a slot in use.
bool IsFigureNotToUnblockSquare(const TChessboard* board, int square);

// The node's board, the reply from-to not yet made: 2 when leaving `from`
// frees a boxed-in Black figure the root search found (one not on the
// list), 1 when it frees it onto a square held by a Black man or off the
// board, 0 otherwise (also whenever no more figures were found than listed).
std::uint8_t IsListedFigureUnblocked(const TChessboard* board, int from, int to);

// The board after the reply to `to`: 1 when the man there shuts in a listed
// figure that is not free, near where it was listed; 0 otherwise.
std::uint8_t CountUnblockedListedFigures(const TChessboard* child, int from, int to);

// The same test; a listed figure the reply moved has its slot moved to the
// reply's to-square first (the slots after an answering one stay as they were).
std::uint8_t UpdateFiguresNotToUnblock(TChessboard* child, int from, int to);
