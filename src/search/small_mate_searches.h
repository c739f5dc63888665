#pragma once
// Small White-to-move searches that settle a position cheaply on the
// calling thread's board stack, without the generic node's machinery. Both
// are bounded by the board's plies left as well as by their budget, so a
// true answer is a mate within the plies left (for FindMateLightReduced
// only while no home square is given).

#include <cstdint>

#include "board/chessboard.h"

// A mate along a line in which every White move is safe and leaves Black
// exactly one reply that does not allow a mate in one. Budget in plies; a
// budget of 1 asks only for the mate in one.
bool FindMateThroughSingleDefences(TChessboard* board, std::uint16_t budget);

// A short full-width search with the temporary register, the quicker-mate
// probes and the reduced reply scorer. The budget grows by 6 after a safe
// queen promotion and shrinks by 4 (never below 3) after a move that loses
// the moved man for nothing. The Black man on trackedSquare is followed:
// a reply that brings it onto homeSquare needs no further search (255
// disables both). Not exhaustive: false proves nothing.
bool FindMateLightReduced(TChessboard* board, std::uint16_t budget, int trackedSquare, int homeSquare);

// FindMateLightReduced without its two further budget rules: the bounded
// search that follows a Black man, a line in which the man steps back onto
// its start square counting as won (a negative square or 255 disables
// both). Winning a freshly
// promoted Black man that Black cannot take back raises the budget by 6.
bool FindMateWithPieceReturnRecursive(TChessboard* board, std::uint16_t budget, int trackedSquare, int startSquare);
