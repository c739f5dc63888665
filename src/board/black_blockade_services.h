#pragma once
// Whether every Black man stays blocked once the single White queen is
// lifted: the material gate of make-move's global-register probe.
//
// TODO(position predicates): the blocking tests (permanent blocking of the
// Black pieces, White men blocked behind Black pawns) are not built yet, so
// this answers "not blocked" and the probe falls back to its plain lookup.

#include "board/chessboard.h"

// variant 0: the quick blocking test; variant 1: the permanent one.
inline bool AreBlackPiecesBlockedWithoutWhiteQueen(TChessboard* /*board*/, int /*variant*/) { return false; }
