#pragma once
// The hint-move queue of a solve for all solutions: the key moves its root
// has proven so far, published to every search thread of the problem, so
// that a thread whose line starts with one of them stops that line. The
// queues come from a process-wide pool of four, each lent to one problem
// for one solve pass. Writers take an index, store the move and then raise
// the ready count in index order; readers take no lock and read only the
// moves below the ready count.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "board/move.h"

inline constexpr std::size_t HINT_MOVE_QUEUE_COUNT = 4;
inline constexpr int HINT_MOVE_QUEUE_CAPACITY = 255;

struct THintMoveQueue {
  std::atomic<std::uint8_t> m_ucWriteCount{0};  // indices taken by writers
  std::atomic<std::uint8_t> m_ucReadyCount{0};  // moves readers may read
  std::atomic<std::uint8_t> m_bInUse{0};        // lent from the pool
  std::array<TMove, HINT_MOVE_QUEUE_CAPACITY> m_Moves{};
};

struct THintMoveQueuePool {
  std::array<THintMoveQueue, HINT_MOVE_QUEUE_COUNT> m_Queues;
  std::atomic<std::uint64_t> m_ullLent{0};
};

// The pool every solve of the process shares.
THintMoveQueuePool& SharedHintMoveQueues();

// Holds one lent queue for the time of a solve pass and publishes it at the
// problem's place; gives it back when it goes out of scope.
class THintMoveQueueHolder {
 public:
  explicit THintMoveQueueHolder(THintMoveQueuePool& pool) : m_Pool(pool) {}
  ~THintMoveQueueHolder();
  THintMoveQueueHolder(const THintMoveQueueHolder&) = delete;
  THintMoveQueueHolder& operator=(const THintMoveQueueHolder&) = delete;

 private:
  friend THintMoveQueue* AcquireHintMoveQueue(THintMoveQueueHolder& holder, std::atomic<THintMoveQueue*>& place);
  friend void ReleaseHintMoveQueue(THintMoveQueueHolder& holder);
  THintMoveQueuePool& m_Pool;
  THintMoveQueue* m_pQueue = nullptr;
  std::atomic<THintMoveQueue*>* m_pPlace = nullptr;
};

// Lends a free queue, emptied, or none when all four are lent; the result
// is kept in the holder and stored at place.
THintMoveQueue* AcquireHintMoveQueue(THintMoveQueueHolder& holder, std::atomic<THintMoveQueue*>& place);
// Clears place and gives the queue back; nothing when the holder has none.
void ReleaseHintMoveQueue(THintMoveQueueHolder& holder);

// Appends the move; false when the queue is full (the move is then not
// kept: a queue is never written past its last move).
bool PublishHintMove(THintMoveQueue& queue, TMove move);
// The move (from, to, promotion kind) is among the readable ones.
bool HintQueueContains(const THintMoveQueue& queue, TMove move);
