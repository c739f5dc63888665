#pragma once
// The line a small search has found, kept as a tree of moves: each entry is
// one move and the entries of the next ply that answer it.

#include <vector>

#include "board/move.h"

struct TMoveEntry;
using TMoveEntryArray = std::vector<TMoveEntry>;

struct TMoveEntry {
  TMove m_Move;
  TMoveEntryArray m_Next;  // the entries of the next ply
};

// TODO(special-heuristic choice): built from the short contract the searches
// rely on. Appends an entry (the move, an empty next ply) and returns it; the
// address stays valid until the array grows again.
TMoveEntry* AddMoveEntry(TMoveEntryArray* entries, TMove move);

// TODO(special-heuristic choice): erases the entry whose move has the given
// from- and to-squares (the first such entry), with its subtree.
void RemoveMoveEntry(TMoveEntryArray* entries, TMove move);
