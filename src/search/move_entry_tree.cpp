/*
 * Grows and prunes one ply of a move tree; erasing compares squares alone, so promotions sharing
 * both squares are not told apart.
 */
#include "search/move_entry_tree.h"

TMoveEntry* AddMoveEntry(TMoveEntryArray* entries, TMove move) {
  entries->push_back(TMoveEntry{move, {}});
  return &entries->back();
}

void RemoveMoveEntry(TMoveEntryArray* entries, TMove move) {
  for (auto it = entries->begin(); it != entries->end(); ++it) {
    if (it->m_Move.m_ucFrom == move.m_ucFrom && it->m_Move.m_ucTo == move.m_ucTo) {
      entries->erase(it);
      return;
    }
  }
}
