#pragma once
// Position predicates that the short solvers ask.

#include "board/chessboard.h"
#include "board/move.h"

// The Black pawns, other than the one on the square, that can still push to
// an empty square or take a White man, with the pin rule towards the Black
// king.
int CountOtherMobileBlackPawns(const TChessboard* board, int square);

// Black to move: removes from the list, in place (the later entries move
// up), the replies that the make-move refuses or declares doubtful and those
// after which White mates within three moves; returns the count left.
int DropRepliesLosingToShortMate(TChessboard* board, TMove* replies, int count);

// After a Black reply: White has a short mate (in one, in two, within 5 and
// 9 plies) or a capture after which every Black reply allows one, or a move
// after which Black has no escape (the heuristics' capture-mate search).
bool FindShortMateOrMateAfterCapture(TChessboard* board, TMove reply, std::uint8_t* scratch,
                                     const std::uint8_t* tracked);
