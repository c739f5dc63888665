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

// Appends an entry (the move, an empty next ply) and returns it; the address
// stays valid until the array grows again.
TMoveEntry* AddMoveEntry(TMoveEntryArray* entries, TMove move);

// Erases the entry whose move has the given from- and to-squares (the first
// such entry), with its subtree; the entries after it move up.
void RemoveMoveEntry(TMoveEntryArray* entries, TMove move);
