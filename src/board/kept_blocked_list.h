#pragma once
// The steps that change the line's kept-blocked list (TKeptBlockedLine)
// besides the list routines of board/heuristics_key.h: the heuristics build,
// shorten and put back the list with them, the root preparation stores the
// list the relaxation selects, the solve pass clears the root mark. Slot i
// holds a listed square and its man's square on the root board; slots below
// the count are in use. The board's own copy (m_ucKeptBlockedSquares) is the
// caller's to keep beside it.

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "board/figure_codes.h"
#include "board/heuristic_line_state.h"

inline void SetKeptBlockedCount(TKeptBlockedLine& list, int count) {
  list.m_ucKeptBlockedCount = static_cast<std::uint8_t>(count);
}

inline void SetKeptBlockedListedSquare(TKeptBlockedLine& list, int slot, std::uint8_t square) {
  list.m_ucKeptBlockedListedSquares[slot] = square;
}
inline void SetKeptBlockedRootSquare(TKeptBlockedLine& list, int slot, std::uint8_t square) {
  list.m_ucKeptBlockedRootSquares[slot] = square;
}
inline void SetKeptBlockedEntry(TKeptBlockedLine& list, int slot, std::uint8_t listed, std::uint8_t root) {
  SetKeptBlockedListedSquare(list, slot, listed);
  SetKeptBlockedRootSquare(list, slot, root);
}

// Puts the entry in the first free slot and counts it; returns the slot.
inline int AppendKeptBlockedEntry(TKeptBlockedLine& list, std::uint8_t listed, std::uint8_t root) {
  const int slot = list.m_ucKeptBlockedCount++;
  SetKeptBlockedEntry(list, slot, listed, root);
  return slot;
}

inline void SwapKeptBlockedEntries(TKeptBlockedLine& list, int a, int b) {
  std::swap(list.m_ucKeptBlockedListedSquares[a], list.m_ucKeptBlockedListedSquares[b]);
  std::swap(list.m_ucKeptBlockedRootSquares[a], list.m_ucKeptBlockedRootSquares[b]);
}

// Every slot's listed square, or root square, set to the value.
inline void FillKeptBlockedListedSquares(TKeptBlockedLine& list, std::uint8_t value) {
  std::fill(std::begin(list.m_ucKeptBlockedListedSquares), std::end(list.m_ucKeptBlockedListedSquares), value);
}
inline void FillKeptBlockedRootSquares(TKeptBlockedLine& list, std::uint8_t value) {
  std::fill(std::begin(list.m_ucKeptBlockedRootSquares), std::end(list.m_ucKeptBlockedRootSquares), value);
}

// No entry, every slot free.
inline void ClearKeptBlockedList(TKeptBlockedLine& list) {
  SetKeptBlockedCount(list, 0);
  FillKeptBlockedListedSquares(list, NO_SQUARE);
  FillKeptBlockedRootSquares(list, NO_SQUARE);
}

// The count and all eight slots as they were kept.
inline void RestoreKeptBlockedList(TKeptBlockedLine& list, int count, const std::uint8_t* listed,
                                   const std::uint8_t* root) {
  SetKeptBlockedCount(list, count);
  std::copy(listed, listed + std::size(list.m_ucKeptBlockedListedSquares), list.m_ucKeptBlockedListedSquares);
  std::copy(root, root + std::size(list.m_ucKeptBlockedRootSquares), list.m_ucKeptBlockedRootSquares);
}

// The listed squares as a selection writes them in place (it reads the list
// while it chooses), with the count it answers: select(squares) -> count.
template <class TSelect>
void SelectKeptBlockedSquares(TKeptBlockedLine& list, TSelect select) {
  SetKeptBlockedCount(list, select(list.m_ucKeptBlockedListedSquares));
}

// Whether the list was set at the root, and the plies where it started.
inline void SetKeptBlockedAtRoot(TKeptBlockedLine& list, bool atRoot) { list.m_bKeptBlockedSetAtRoot = atRoot; }
inline void SetKeptBlockedStartPlies(TKeptBlockedLine& list, std::uint16_t plies) {
  list.m_usKeptBlockedStartPlies = plies;
}

inline void AllowKeptBlockedPawns(TKeptBlockedLine& list, bool allowed) { list.m_bKeptBlockedPawnsAllowed = allowed; }
