#pragma once
// Routines of the special-heuristic choice that its sound-move counts and
// line-escape probes ask.
// TODO(special-heuristic choice): no fuller rule than their short contracts
// exists, and neither is built from those yet: each gives its "no" answer: no strong White continuation, no
// escape through a White man's square. The probes serve only the choice of
// heuristics, whose every key is verified.

#include "board/chessboard.h"
#include "board/short_square_list.h"

namespace choice_probe_stand_ins {

// White to move: White has a strong continuation.
inline bool HasWhiteStrongContinuation(TChessboard* /*board*/) { return false; }
// The Black man escapes through the square of the White man on (file, rank).
inline bool CanBlackWinWhiteManOnSquare(TChessboard* /*board*/, int /*file*/, int /*rank*/,
                                        const TShortSquareList* /*excluded*/, TShortSquareList* /*recorded*/,
                                        TShortSquareList* /*further*/) {
  return false;
}

}  // namespace choice_probe_stand_ins
