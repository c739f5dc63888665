#include "register/first_move_slots.h"

TFirstMoveSlotPool& SharedFirstMoveSlots() {
  static TFirstMoveSlotPool pool;
  return pool;
}

TFirstMoveSlotHolder::~TFirstMoveSlotHolder() { ReleaseFirstMoveSlot(*this); }

TFirstMoveSlot* AcquireFirstMoveSlot(TFirstMoveSlotHolder& holder, std::atomic<TFirstMoveSlot*>& place) {
  // Step 1: remember the place.
  holder.m_pPlace = &place;
  TFirstMoveSlotPool& pool = holder.m_Pool;
  TFirstMoveSlot* taken = nullptr;
  // Steps 2 and 3: none when all are lent, else the first free slot; a slot
  // being given back meanwhile makes the count lie for a moment: look again.
  while (taken == nullptr && pool.m_ullLent.load() < FIRST_MOVE_SLOT_COUNT) {
    for (TFirstMoveSlot& slot : pool.m_Slots) {
      if (slot.m_bInUse.exchange(1) != 0) continue;
      slot.m_ucReserved.exchange(0);
      slot.m_ucPublished.exchange(0);
      pool.m_ullLent.fetch_add(1);
      taken = &slot;
      break;
    }
  }
  // Step 4: the holder and the place.
  holder.m_pSlot = taken;
  place.store(taken);
  return taken;
}

void ReleaseFirstMoveSlot(TFirstMoveSlotHolder& holder) {
  if (holder.m_pSlot == nullptr) return;
  if (holder.m_pPlace != nullptr) holder.m_pPlace->store(nullptr);
  holder.m_pSlot->m_bInUse.store(0);
  holder.m_Pool.m_ullLent.fetch_sub(1);
  holder.m_pSlot = nullptr;
}

bool AppendFirstMove(TFirstMoveSlot& slot, TMove move) {
  // The reservation stops at the last index: a full slot is never written.
  std::uint8_t index = slot.m_ucReserved.load();
  do {
    if (index >= FIRST_MOVE_SLOT_MOVES) return false;
  } while (!slot.m_ucReserved.compare_exchange_weak(index, static_cast<std::uint8_t>(index + 1)));
  slot.m_Moves[index] = move;
  // Writers publish in reservation order, so the count never covers a
  // move not stored yet.
  std::uint8_t expected = index;
  while (!slot.m_ucPublished.compare_exchange_weak(expected, static_cast<std::uint8_t>(index + 1))) expected = index;
  return true;
}

bool ContainsFirstMove(const TFirstMoveSlot& slot, TMove move) {
  const std::uint8_t count = slot.m_ucPublished.load();
  for (std::uint8_t i = 0; i < count; ++i)
    if (MovesEqual(slot.m_Moves[i], move)) return true;
  return false;
}
