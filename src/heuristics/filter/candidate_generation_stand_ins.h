#pragma once
// Routines of White's candidate generation that the filter's probes ask and
// that the generation's module has not built yet.
// TODO(White candidate generation): replace with the module's own routine.
// Until then it proves nothing, so no line is claimed on its word.

#include "board/chessboard.h"

// White to move: some move wins at least `target` material beyond
// `gainSoFar` within the plies, Black left without a figure.
inline bool CanWhiteGainMaterialWithin(TChessboard* /*board*/, int /*plies*/, int /*target*/, int /*gainSoFar*/) {
  return false;
}
