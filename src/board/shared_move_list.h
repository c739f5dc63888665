#pragma once
// TSharedMoveList: the move list a multithreading level hands to its
// workers, taken move by move.

#include <cstdint>
#include <mutex>

#include "board/move.h"

// The move list a multithreading level hands to its workers.
struct TSharedMoveList {
  TMove m_Moves[MAX_MOVES];
  std::uint8_t m_ucCount = 0;
  std::uint8_t m_ucNextIndex = 0;
  std::mutex m_Mutex;
};

// Under the list's mutex: the next index, or the count when exhausted.
std::uint8_t TakeNextMoveIndex(TSharedMoveList& list);
