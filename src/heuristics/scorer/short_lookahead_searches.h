#pragma once
// Small searches the Black-reply scorer runs on the board after one Black
// reply to decide it outright or move it forward. Moves are made in the
// search context's child slots; the board itself is never changed, the
// slots below it are overwritten.

#include <cstdint>

#include "board/chessboard.h"

// After a White move (Black to move): Black mates in two, found by the
// White mate-in-two search on a colour-swapped mirror of the board.
bool HasBlackMateInTwo(TChessboard* board);

// White to move: some legal White move leaves Black no mate in two.
bool HasWhiteMoveWithoutShortMate(TChessboard* board);

// White to move: some legal White move leaves no Black check that White
// cannot meet (a doubtful Black check counts as one).
bool HasWhiteMoveSurvivingAllReplies(TChessboard* board);

// White to move, an odd budget: Black holds out for that many plies:
// every White move leaves Black a reply that holds, checks count as met
// when Black can take the checking man or step out of a double check.
bool IsBlackReplySafeForPlies(TChessboard* board, std::uint8_t plies);
