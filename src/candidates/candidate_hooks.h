#pragma once
// The routines of candidate generation and of the predicates below it that
// the kernel reaches through its hook tables.

#include "board/search_hook_set.h"

// Fills the tables these layers provide: the blocked-position tests and
// White candidate generation (the key-figure look-ahead of Black's
// make-move, and answers of nothing won and no rook stop for the two
// entries the search layer installs over them).
void FillCandidateHooks(TSearchHookTables& tables);
