#pragma once
// Position predicates that the short solvers ask.
//
// TODO(position predicates): built from the short contracts the callers
// rely on; the module's own versions replace them. None claims anything it
// cannot know.

#include "board/chessboard.h"
#include "board/move.h"

// The Black pawns, other than the one on the square, that can still push
// or capture. Not built: 0, so that no pawn move is passed over as
// irrelevant on its account.
int CountOtherMobileBlackPawns(const TChessboard* board, int square);

// Black to move: removes from the list, in place, the replies that the
// make-move refuses or declares doubtful and those after which White mates
// quickly; returns the count left. Not built: only the refused replies go,
// so no reply is taken for a lost one on its account.
int DropRepliesLosingToShortMate(TChessboard* board, TMove* replies, int count);

// After a Black reply: White has a short mate (in one, in two, within 5 and
// 9 plies) or a capture after which every Black reply allows one. Not
// built: false.
bool FindShortMateOrMateAfterCapture(TChessboard* board, TMove reply, std::uint8_t* scratch,
                                     const std::uint8_t* tracked);
