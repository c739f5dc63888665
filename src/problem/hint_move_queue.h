#pragma once
// The moves a solve for all solutions publishes to its search threads: the
// key moves found so far, so that a thread whose line starts with one of
// them can stop. One writer at a time (the found-key lock); readers take no
// lock and read only the moves below the ready count.

#include <atomic>
#include <cstdint>

#include "board/move.h"

inline constexpr int HINT_MOVE_QUEUE_CAPACITY = 255;

struct THintMoveQueue {
  std::atomic<std::uint8_t> m_ucWriteCount{0};  // slots taken
  std::atomic<std::uint8_t> m_ucReadyCount{0};  // moves readable
  TMove m_Moves[HINT_MOVE_QUEUE_CAPACITY]{};
};

// Takes the next slot, writes the move, then makes it readable. Refused
// (false) when the queue is full.
bool PublishHintMove(THintMoveQueue& queue, TMove move);

// A readable move agrees with the move (from, to, promotion kind).
bool HintQueueContains(const THintMoveQueue& queue, TMove move);
