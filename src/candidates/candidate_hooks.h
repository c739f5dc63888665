#pragma once
// The routines of candidate generation and of the predicates below it that
// the kernel reaches through its hook tables.

#include "board/search_hook_set.h"

// Fills the tables these layers provide: the blocked-position tests and
// White candidate generation (the key-figure look-ahead of Black's
// make-move, and stand-ins for the entries not built yet).
void FillCandidateHooks(TSearchHookTables& tables);
