/*
 * Keeps boards and their result words in buckets hung from slot words: a small inline array first,
 * a sorted array once the inline one is full. A caller takes a slot, looks a board up with the
 * word it got back, overwrites or appends, then releases the slot. Removal passes take the slots
 * one by one and share a scratch array, while a rehash copies slot by slot into a fresh table
 * without taking the old slots, so it must run alone. Each change of a bucket's size is booked in
 * the byte count, which must stay exact because the memory quota rests on it.
 */
#include "register/register_combined_map.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/spin_wait.h"
#include "platform/ticks.h"
#include "register/register_window.h"
#include "register/temporary_register_hash.h"

namespace {

// A sorted slot emptied by a removal pass keeps an array up to this size for
// reuse.
constexpr std::size_t KEPT_EMPTY_SORTED_CAPACITY = 32;
constexpr std::size_t MIN_SCRATCH_ROOM = 8;
// The shared scratch array is dropped only when it is both more than 16 times the need and more
// than 32 items above it. With 5 items to keep, a capacity of 100 goes (100 > 80, 95 > 32); with 2
// to keep, a capacity of 34 stays, since 34 - 2 is not above 32.
constexpr std::size_t SCRATCH_DROP_FACTOR = 16;
constexpr std::size_t SCRATCH_DROP_SPARE = 32;
// Putting an item back during a failed rehash waits 1 ms between tries.
constexpr int REHASH_PUT_BACK_TRIES = 100;

// Both counts must be within their bounds. With bounds 5 and 5, an item with MovesMate 3 and
// MovesNoMate 7 stays, because its longer result is still worth keeping.
bool Matches(const TTemporaryRegisterItem& item, std::uint16_t mateBound, std::uint16_t noMateBound) {
  return item.MovesMate <= mateBound && item.MovesNoMate <= noMateBound;
}

// Shared by all tables; used only under g_RegisterCleanupLock.
TRegisterItemArray& RemovalScratch() {
  // Allocated once and never destroyed, so no destructor at program exit can take it away from a
  // late user.
  static TRegisterItemArray* scratch = new TRegisterItemArray();
  return *scratch;
}

// Removes the matching items of a sorted array one by one (no allocation).
void EraseMatching(TRegisterItemArray& items, std::uint16_t mateBound, std::uint16_t noMateBound) {
  for (auto it = items.begin(); it != items.end();) {
    if (Matches(*it, mateBound, noMateBound)) {
      it = items.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

TRegisterCombinedMap::~TRegisterCombinedMap() { FreeSlotArray(); }

// Only the thread that finds the spin byte zero in the old word owns the slot; setting the bit
// again on a held slot changes nothing. Waiters then only read until the byte clears, which spares
// the cache line needless writes. The acquire order makes the previous holder's bucket changes
// visible.
std::uint64_t TRegisterCombinedMap::LockSlot(std::uint32_t index) {
  std::atomic<std::uint64_t>& slot = m_pSlots[index];
  TSpinBackoff backoff;
  for (;;) {
    const std::uint64_t old = slot.fetch_or(SPIN_HELD, std::memory_order_acquire);
    if ((old & SPIN_MASK) == 0) return old | SPIN_HELD;
    while ((slot.load(std::memory_order_relaxed) & SPIN_MASK) != 0) backoff.Pause();
  }
}

// Clears the spin byte alone, so address and kind set while the slot was held survive. The release
// order pairs with the acquire in LockSlot.
void TRegisterCombinedMap::UnlockSlot(std::uint32_t index) {
  m_pSlots[index].fetch_and(~SPIN_MASK, std::memory_order_release);
}

void UnlockRegisterSlot(TRegisterCombinedMap* table, std::uint32_t index) {
  table->UnlockSlot(index & (table->m_uiSlotCount - 1));
}

// The separate load and store lose nothing while the slot is held: a waiter can only set the spin
// bit that is already set. The address is cut to 48 bits here, and AddressOf restores the upper
// bits from bit 47.
void TRegisterCombinedMap::SetSlotBucket(std::uint32_t index, const void* bucket, std::uint64_t kind) {
  const std::uint64_t spin = m_pSlots[index].load(std::memory_order_relaxed) & SPIN_MASK;
  const std::uint64_t address = reinterpret_cast<std::uintptr_t>(bucket) & ADDRESS_MASK;
  m_pSlots[index].store(spin | address | kind, std::memory_order_relaxed);
}

// The pointer is good only while the slot stays held, as a later insert or removal may move the
// items.
TTemporaryRegisterItem* TRegisterCombinedMap::FindItem(std::uint64_t word, const TFigureCode* squares) {
  if (!HasBucket(word)) return nullptr;
  if (IsSorted(word)) {
    TRegisterItemArray& items = SortedBucketOf(word)->m_Items;
    TTemporaryRegisterItem* end = items.data() + items.size();
    TTemporaryRegisterItem* found = FindInSortedBucket(items.data(), end, squares);
    // The search gives the place where the board belongs, which may hold a different board, so a
    // hit must be confirmed by comparing.
    return found != end && found->HoldsBoard(squares) ? found : nullptr;
  }
  TInlineBucket* bucket = InlineBucketOf(word);
  for (std::uint64_t i = 0; i < bucket->m_ullCount; ++i) {
    if (bucket->m_Items[i].HoldsBoard(squares)) return &bucket->m_Items[i];
  }
  return nullptr;
}

// The board must be absent, since nothing here looks for an equal one. An inline bucket takes 8
// items; the ninth board turns the slot into a sorted one and goes in there.
TTemporaryRegisterItem* TRegisterCombinedMap::AppendNewItem(std::uint32_t index, const TFigureCode* squares,
                                                            std::uint32_t resultWord) {
  std::uint64_t word = m_pSlots[index].load(std::memory_order_relaxed);
  if (!IsSorted(word)) {
    if (!HasBucket(word)) {
      TInlineBucket* bucket = AllocInlineBucket();
      bucket->m_ullCount = 0;
      SetSlotBucket(index, bucket, 0);
      AddBytes(INLINE_BUCKET_BYTES);
      // The word is read again because installing a bucket changed the slot; the old copy still
      // says that there is none.
      word = m_pSlots[index].load(std::memory_order_relaxed);
    }
    TInlineBucket* bucket = InlineBucketOf(word);
    if (bucket->m_ullCount < INLINE_BUCKET_ITEMS) {
      TTemporaryRegisterItem& item = bucket->m_Items[bucket->m_ullCount++];
      std::memcpy(item.m_Board.m_ucSquares, squares, sizeof item.m_Board.m_ucSquares);
      item.SetResultWord(resultWord);
      return &item;
    }
    ConvertSlotToSorted(index);
    word = m_pSlots[index].load(std::memory_order_relaxed);
  }
  TSortedBucket* bucket = SortedBucketOf(word);
  // An insert may enlarge the array, so the size is taken before and after and only the difference
  // is booked.
  const std::int64_t before = SortedBucketBytes(*bucket);
  const TSortedInsertResult result = InsertIntoSortedBucket(bucket, squares);
  AddBytes(SortedBucketBytes(*bucket) - before);
  result.m_pItem->SetResultWord(resultWord);
  return result.m_pItem;
}

// Overwriting an equal board also keeps the put-back in Rehash free of duplicates: a slot that was
// only partly copied still holds the items that come back to it.
void TRegisterCombinedMap::PlaceItem(std::uint32_t index, const TFigureCode* squares, std::uint32_t resultWord) {
  if (TTemporaryRegisterItem* item = FindItem(m_pSlots[index].load(std::memory_order_relaxed), squares)) {
    item->SetResultWord(resultWord);
    return;
  }
  AppendNewItem(index, squares, resultWord);
}

// The slot must hold an inline bucket. Everything that can run out of memory happens before the
// slot word changes, so a failure leaves the old bucket in place and in use.
bool TRegisterCombinedMap::TryConvertSlotToSorted(std::uint32_t index) {
  const std::uint64_t word = m_pSlots[index].load(std::memory_order_relaxed);
  TInlineBucket* inlineBucket = InlineBucketOf(word);
  TSortedBucket* sorted = nullptr;
  try {
    sorted = AllocSortedBucket();
    TRegisterItemArray& items = sorted->m_Items;
    items.clear();
    if (items.capacity() < SORTED_BUCKET_FIRST_CAPACITY) items.reserve(SORTED_BUCKET_FIRST_CAPACITY);
    for (std::uint64_t i = 0; i < inlineBucket->m_ullCount; ++i) {
      const TTemporaryRegisterItem& item = inlineBucket->m_Items[i];
      TTemporaryRegisterItem* end = items.data() + items.size();
      TTemporaryRegisterItem* at = FindInSortedBucket(items.data(), end, item.m_Board.m_ucSquares);
      if (at != end && at->HoldsBoard(item.m_Board.m_ucSquares)) continue;
      // Inserting at the found place keeps the array sorted, which the next search in this loop
      // already relies on. The room reserved above holds all 8 items, so no insert has to
      // reallocate.
      items.insert(items.begin() + (at - items.data()), item);
    }
  } catch (const std::bad_alloc&) {
    // The slot word was not touched yet: only the header goes.
    if (sorted != nullptr) FreeSortedBucket(sorted);
    return false;
  }
  // The slot points to the new bucket before the old one is given back, so its word never names a
  // freed bucket.
  SetSlotBucket(index, sorted, KIND_SORTED);
  AddBytes(SortedBucketBytes(*sorted) - INLINE_BUCKET_BYTES);
  FreeInlineBucket(inlineBucket);
  return true;
}

void TRegisterCombinedMap::ConvertSlotToSorted(std::uint32_t index) {
  if (TryConvertSlotToSorted(index)) return;
  if (TryConvertSlotToSorted(index)) return;
  throw std::bad_alloc();
}

// Takes no spin byte itself and leaves it as found, so RemoveFromSlot can call it on a slot it
// holds. Item count and size are read before the bucket is released, as they are gone afterwards.
std::uint64_t TRegisterCombinedMap::FreeSlot(std::uint32_t index) {
  const std::uint64_t word = m_pSlots[index].load(std::memory_order_relaxed);
  if (!HasBucket(word)) return 0;
  std::uint64_t count;
  if (IsSorted(word)) {
    TSortedBucket* bucket = SortedBucketOf(word);
    count = bucket->m_Items.size();
    AddBytes(-SortedBucketBytes(*bucket));
    ReleaseSortedBucket(bucket);
  } else {
    TInlineBucket* bucket = InlineBucketOf(word);
    count = bucket->m_ullCount;
    AddBytes(-INLINE_BUCKET_BYTES);
    FreeInlineBucket(bucket);
  }
  m_pSlots[index].fetch_and(SPIN_MASK, std::memory_order_relaxed);
  return count;
}

std::uint32_t TRegisterCombinedMap::RemoveFromSlot(std::uint16_t mateBound, std::uint16_t noMateBound,
                                                   std::uint32_t index) {
  const std::uint64_t word = LockSlot(index);
  std::uint32_t removed = 0;
  if (HasBucket(word) && !IsSorted(word)) {
    TInlineBucket* bucket = InlineBucketOf(word);
    std::uint64_t kept = 0;
    for (std::uint64_t i = 0; i < bucket->m_ullCount; ++i) {
      if (Matches(bucket->m_Items[i], mateBound, noMateBound)) {
        ++removed;
      } else {
        // Kept items close up in place and in order. Of five items with the second and fourth
        // matching, the third moves to index 1 and the fifth to index 2, and the count becomes 3.
        if (kept != i) bucket->m_Items[kept] = bucket->m_Items[i];
        ++kept;
      }
    }
    bucket->m_ullCount = kept;
    // An emptied bucket is given back, so that the memory quota sees the room.
    if (kept == 0) FreeSlot(index);
  } else if (HasBucket(word)) {
    TSortedBucket* bucket = SortedBucketOf(word);
    TRegisterItemArray& items = bucket->m_Items;
    const std::size_t count = items.size();
    // Counting first picks the cheapest way: clear everything, erase up to two items in place, or
    // copy the rest through the scratch array.
    const std::size_t matching =
        static_cast<std::size_t>(std::count_if(items.begin(), items.end(), [&](const TTemporaryRegisterItem& item) {
          return Matches(item, mateBound, noMateBound);
        }));
    const std::int64_t before = SortedBucketBytes(*bucket);
    if (matching == count) {
      items.clear();
      // Clearing alone keeps the capacity, so a large array is swapped with an empty temporary
      // one, which frees it. The slot stays sorted with an empty bucket.
      if (items.capacity() > KEPT_EMPTY_SORTED_CAPACITY) TRegisterItemArray().swap(items);
    } else if (matching <= 2) {
      EraseMatching(items, mateBound, noMateBound);
    } else {
      const std::size_t kept = count - matching;
      TRegisterItemArray& scratch = RemovalScratch();
      if (scratch.capacity() > SCRATCH_DROP_FACTOR * kept && scratch.capacity() - kept > SCRATCH_DROP_SPARE) {
        TRegisterItemArray().swap(scratch);
      }
      try {
        scratch.clear();
        // Half as much again leaves room for later inserts, but never more than the array had: 20
        // kept items ask for 30 places, and get 24 if the old capacity was 24. The room is at
        // least the number kept, so the copying below does not reallocate.
        const std::size_t room = std::min(std::max(MIN_SCRATCH_ROOM, kept + kept / 2), items.capacity());
        if (scratch.capacity() < room) scratch.reserve(room);
        for (const TTemporaryRegisterItem& item : items) {
          if (!Matches(item, mateBound, noMateBound)) scratch.push_back(item);
        }
        // The bucket gets the compact array and the scratch keeps the old one for the next slot.
        items.swap(scratch);
        scratch.clear();
      } catch (const std::bad_alloc&) {
        // The swap comes last, so the bucket is still complete here and the items can be erased in
        // place, slower but without memory.
        scratch.clear();
        EraseMatching(items, mateBound, noMateBound);
      }
    }
    AddBytes(SortedBucketBytes(*bucket) - before);
    removed = static_cast<std::uint32_t>(matching);
  }
  UnlockSlot(index);
  return removed;
}

// With 8 slots and the cursor at 6, the order is 6, 7, 0 to 5. The cursor moves only when the sum
// reaches the 32-bit limit, so that the next pass goes on behind the last slot done; a full pass
// leaves it where it was.
std::uint32_t TRegisterCombinedMap::RemoveNMovers(std::uint16_t mateBound, std::uint16_t noMateBound) {
  if (!HasSlots()) return 0;
  constexpr std::uint64_t LIMIT = 0xFFFFFFFFull;
  std::uint64_t sum = 0;
  for (std::uint32_t step = 0; step < m_uiSlotCount; ++step) {
    const std::uint32_t index = (m_uiRemovalCursor + step) & (m_uiSlotCount - 1);
    sum += RemoveFromSlot(mateBound, noMateBound, index);
    if (sum >= LIMIT) {
      m_uiRemovalCursor = (index + 1) & (m_uiSlotCount - 1);
      return static_cast<std::uint32_t>(LIMIT);
    }
  }
  return static_cast<std::uint32_t>(sum);
}

bool TRegisterCombinedMap::AllocateSlotArray(std::uint32_t n) {
  try {
    RegisterAllocationCheckpoint();
  } catch (const std::bad_alloc&) {
    return false;
  }
  auto* slots = static_cast<std::atomic<std::uint64_t>*>(std::calloc(n, sizeof(std::atomic<std::uint64_t>)));
  if (slots == nullptr) return false;
  static_assert(sizeof(std::atomic<std::uint64_t>) == 8 && std::atomic<std::uint64_t>::is_always_lock_free,
                "one slot is one lock-free 64-bit word");
  // The memory is raw, so an atomic is constructed in each place before use. FreeSlotArray can
  // hand it to free without destroying them, as their destructors do nothing.
  for (std::uint32_t i = 0; i < n; ++i) new (&slots[i]) std::atomic<std::uint64_t>(0);
  m_pSlots = slots;
  m_uiSlotCount = n;
  m_uiRemovalCursor = 0;
  AddBytes(static_cast<std::int64_t>(n) * 8);
  return true;
}

// Pointer and count are reset, so a second call, such as the destructor's, finds nothing and
// returns 0.
std::uint64_t TRegisterCombinedMap::FreeSlotArray() {
  if (m_pSlots == nullptr) return 0;
  std::uint64_t freed = 0;
  for (std::uint32_t i = 0; i < m_uiSlotCount; ++i) freed += FreeSlot(i);
  std::free(m_pSlots);
  AddBytes(-static_cast<std::int64_t>(m_uiSlotCount) * 8);
  m_pSlots = nullptr;
  m_uiSlotCount = 0;
  m_uiRemovalCursor = 0;
  return freed;
}

std::uint64_t FreeAllRegisterSlots(TRegisterCombinedMap* table, IEngineHost* host, bool noRepaint) {
  TClearingRepaint repaint(host, noRepaint);
  std::uint64_t freed = 0;
  for (std::uint32_t i = 0; i < table->m_uiSlotCount; ++i) {
    freed += table->FreeSlot(i);
    repaint.AfterSlot(i);
  }
  // The slots are empty by now, so this gives back only the array and adds nothing to the number
  // freed.
  table->FreeSlotArray();
  return freed;
}

namespace {

// Calls f on every item of the bucket of a slot word.
template <typename F>
void ForEachItem(std::uint64_t word, F f) {
  // The callback must not change the bucket being walked; Rehash therefore writes only to the
  // other table.
  if (!TRegisterCombinedMap::HasBucket(word)) return;
  if (TRegisterCombinedMap::IsSorted(word)) {
    for (const TTemporaryRegisterItem& item : TRegisterCombinedMap::SortedBucketOf(word)->m_Items) f(item);
  } else {
    TInlineBucket* bucket = TRegisterCombinedMap::InlineBucketOf(word);
    for (std::uint64_t i = 0; i < bucket->m_ullCount; ++i) f(bucket->m_Items[i]);
  }
}

}  // namespace

// The fresh table has no shared byte sum, so the owner's total does not see its bytes until the
// hand-over at the end.
bool TRegisterCombinedMap::Rehash(std::uint32_t n) {
  TRegisterCombinedMap fresh;
  if (!fresh.AllocateSlotArray(n)) return false;
  std::uint32_t moving = 0;
  try {
    for (; moving < m_uiSlotCount; ++moving) {
      const std::uint64_t word = m_pSlots[moving].load(std::memory_order_relaxed);
      ForEachItem(word, [&](const TTemporaryRegisterItem& item) {
        const std::uint32_t target = TemporaryRegisterHash(item.m_Board.m_ucSquares) & (n - 1);
        fresh.LockSlot(target);
        try {
          fresh.PlaceItem(target, item.m_Board.m_ucSquares, item.ResultWord());
        } catch (...) {
          // The fresh slot is released before the exception goes on to the handler outside.
          fresh.UnlockSlot(target);
          throw;
        }
        fresh.UnlockSlot(target);
      });
      // Freed only once the whole slot is copied, so a failure halfway loses nothing, and the old
      // buckets make room as the move goes on.
      FreeSlot(moving);
    }
  } catch (const std::bad_alloc&) {
    // Put back what was moved out of the slots already emptied; the slot that
    // was being moved still holds its items.
    bool lost = false;
    for (std::uint32_t i = 0; i < fresh.m_uiSlotCount && !lost; ++i) {
      ForEachItem(fresh.m_pSlots[i].load(std::memory_order_relaxed), [&](const TTemporaryRegisterItem& item) {
        // ForEachItem cannot be stopped early, so the remaining items of the bucket are passed
        // over here.
        if (lost) return;
        const std::uint32_t target = TemporaryRegisterHash(item.m_Board.m_ucSquares) & (m_uiSlotCount - 1);
        for (int tries = 1;; ++tries) {
          try {
            PlaceItem(target, item.m_Board.m_ucSquares, item.ResultWord());
            return;
          } catch (const std::bad_alloc&) {
            // The hundredth failed try gives up, after 99 waits of 1 ms for other threads to free
            // memory.
            if (tries >= REHASH_PUT_BACK_TRIES) {
              lost = true;
              return;
            }
            SleepMilliseconds(1);
          }
        }
      });
    }
    if (lost) {
      for (std::uint32_t i = 0; i < m_uiSlotCount; ++i) FreeSlot(i);
      throw std::runtime_error("Out of memory in TRegisterCombinedMap::Rehash");
    }
    return false;
  }
  // Every item moved: the fresh array becomes this table's.
  const std::int64_t freshBytes = fresh.Bytes();
  // FreeSlot has emptied every old slot, so only the array itself is left to free.
  std::free(m_pSlots);
  // The old buckets were already taken off slot by slot. Going from 1024 to 2048 slots adds the
  // fresh buckets and 16384 bytes of array, less 8192 for the old one.
  AddBytes(freshBytes - static_cast<std::int64_t>(m_uiSlotCount) * 8);
  m_pSlots = fresh.m_pSlots;
  m_uiSlotCount = fresh.m_uiSlotCount;
  m_uiRemovalCursor = 0;
  // The fresh table must let go of the array, or its destructor would free what this table now
  // uses.
  fresh.m_pSlots = nullptr;
  fresh.m_uiSlotCount = 0;
  fresh.m_llBytes.store(0, std::memory_order_relaxed);
  return true;
}

// Slots are taken one at a time, so with other threads at work the sum need not match the table at
// a single moment.
std::uint64_t TRegisterCombinedMap::CountItems() {
  std::uint64_t count = 0;
  for (std::uint32_t i = 0; i < m_uiSlotCount; ++i) {
    const std::uint64_t word = LockSlot(i);
    ForEachItem(word, [&](const TTemporaryRegisterItem&) { ++count; });
    UnlockSlot(i);
  }
  return count;
}
