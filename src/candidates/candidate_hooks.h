#pragma once
// The routines of candidate generation and of the predicates below it that
// the kernel reaches through its hook table.

#include "board/search_hooks.h"

// Fills the table's entries that these layers provide: the key-figure
// look-ahead of Black's make-move (FindCheckForcingBlackReturn) and the
// blocked-position tests (EvaluateBlockedPosition,
// AreBlackPiecesBlockedWithoutWhiteQueen). Other entries are left as they
// are.
void InstallCandidateHooks(TSearchHooks& hooks);
