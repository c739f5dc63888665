#include "register/hint_move_queue.h"

THintMoveQueuePool& SharedHintMoveQueues() {
  static THintMoveQueuePool pool;
  return pool;
}

THintMoveQueueHolder::~THintMoveQueueHolder() { ReleaseHintMoveQueue(*this); }

THintMoveQueue* AcquireHintMoveQueue(THintMoveQueueHolder& holder, std::atomic<THintMoveQueue*>& place) {
  // Step 1: remember the place.
  holder.m_pPlace = &place;
  THintMoveQueuePool& pool = holder.m_Pool;
  THintMoveQueue* taken = nullptr;
  // Steps 2 and 3: none when all are lent, else the first free queue; a
  // queue being given back meanwhile makes the count lie for a moment: look
  // again.
  while (taken == nullptr && pool.m_ullLent.load() < HINT_MOVE_QUEUE_COUNT) {
    for (THintMoveQueue& queue : pool.m_Queues) {
      if (queue.m_bInUse.exchange(1) != 0) continue;
      queue.m_ucWriteCount.exchange(0);
      queue.m_ucReadyCount.exchange(0);
      pool.m_ullLent.fetch_add(1);
      taken = &queue;
      break;
    }
  }
  // Step 4: the holder and the place.
  holder.m_pQueue = taken;
  place.store(taken);
  return taken;
}

void ReleaseHintMoveQueue(THintMoveQueueHolder& holder) {
  if (holder.m_pQueue == nullptr) return;
  if (holder.m_pPlace != nullptr) holder.m_pPlace->store(nullptr);
  holder.m_pQueue->m_bInUse.store(0);
  holder.m_Pool.m_ullLent.fetch_sub(1);
  holder.m_pQueue = nullptr;
}

bool PublishHintMove(THintMoveQueue& queue, TMove move) {
  // The index taken stops at the last one: a full queue is never written.
  std::uint8_t index = queue.m_ucWriteCount.load();
  do {
    if (index >= HINT_MOVE_QUEUE_CAPACITY) return false;
  } while (!queue.m_ucWriteCount.compare_exchange_weak(index, static_cast<std::uint8_t>(index + 1)));
  queue.m_Moves[index] = move;
  // Writers make their moves readable in index order, so the ready count
  // never covers a move not stored yet.
  std::uint8_t expected = index;
  while (!queue.m_ucReadyCount.compare_exchange_weak(expected, static_cast<std::uint8_t>(index + 1))) expected = index;
  return true;
}

bool HintQueueContains(const THintMoveQueue& queue, TMove move) {
  const std::uint8_t count = queue.m_ucReadyCount.load();
  for (std::uint8_t i = 0; i < count; ++i)
    if (MovesEqual(queue.m_Moves[i], move)) return true;
  return false;
}
