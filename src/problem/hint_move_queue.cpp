/*
 * Hands moves from a writing thread to searching ones: the release on the ready count pairs with
 * the acquire in the lookup.
 */
#include "problem/hint_move_queue.h"

bool PublishHintMove(THintMoveQueue& queue, TMove move) {
  std::uint8_t slot = queue.m_ucWriteCount.load(std::memory_order_relaxed);
  do {
    // Refusing at 255 keeps slot + 1 within its byte, so the count cannot wrap to 0.
    if (slot >= HINT_MOVE_QUEUE_CAPACITY) return false;
  } while (!queue.m_ucWriteCount.compare_exchange_weak(slot, static_cast<std::uint8_t>(slot + 1),
                                                       std::memory_order_relaxed));
  queue.m_Moves[slot] = move;
  queue.m_ucReadyCount.fetch_add(1, std::memory_order_release);
  return true;
}

bool HintQueueContains(const THintMoveQueue& queue, TMove move) {
  const std::uint8_t ready = queue.m_ucReadyCount.load(std::memory_order_acquire);
  for (std::uint8_t i = 0; i < ready; ++i)
    if (MovesEqual(queue.m_Moves[i], move)) return true;
  return false;
}
