#pragma once
// The buckets of a register slot and their process-wide pools.
//
// An inline bucket holds up to 8 items in insertion order, searched by plain
// comparison; a slot that needs a ninth becomes a sorted bucket, whose items
// stand in board order in an array growing by a factor of 1.6 and are found
// by lower bound. Freed buckets go back to a pool (up to its reserved room)
// instead of the heap; a pooled sorted bucket keeps its array.

#include <atomic>
#include <boost/container/options.hpp>
#include <boost/container/vector.hpp>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "register/register_allocation.h"
#include "register/register_item.h"

inline constexpr std::uint64_t INLINE_BUCKET_ITEMS = 8;
inline constexpr std::size_t SORTED_BUCKET_FIRST_CAPACITY = 12;

struct TInlineBucket {
  TTemporaryRegisterItem m_Items[INLINE_BUCKET_ITEMS];
  std::uint64_t m_ullCount;  // 0..8
};

using TRegisterItemArray = boost::container::vector<
    TTemporaryRegisterItem, TRegisterAllocator<TTemporaryRegisterItem>,
    boost::container::vector_options_t<boost::container::growth_factor<boost::container::growth_factor_60>>>;

// The header {item array, count, capacity} of a sorted slot.
struct TSortedBucket {
  TRegisterItemArray m_Items;
};

// Memory a slot's bucket holds, as the register's byte quota counts it.
inline constexpr std::int64_t INLINE_BUCKET_BYTES = sizeof(TInlineBucket);
inline std::int64_t SortedBucketBytes(const TSortedBucket& bucket) {
  return static_cast<std::int64_t>(sizeof(TSortedBucket) + bucket.m_Items.capacity() * sizeof(TTemporaryRegisterItem));
}

// A process-wide list of free buckets guarded by a spin flag.
template <typename TBucket>
class TBucketFreeList {
 public:
  explicit TBucketFreeList(std::size_t room);
  TBucketFreeList(const TBucketFreeList&) = delete;
  TBucketFreeList& operator=(const TBucketFreeList&) = delete;

  // A pooled bucket, or null when the pool is empty.
  TBucket* Take();
  // False when the pool is at its room: the caller frees the bucket.
  bool Give(TBucket* bucket);
  std::size_t Size();
  std::size_t Room() const { return m_Room; }

 private:
  void Lock();
  void Unlock() { m_ucSpin.store(0, std::memory_order_release); }

  std::atomic<std::uint8_t> m_ucSpin{0};
  std::size_t m_Room;
  std::vector<TBucket*> m_Free;
};

// Reserved at process start: 0x400000 entries each on machines with more
// than 0x3BFFFFFFF bytes of physical memory, else 0x80000. Never destroyed,
// so registers of static objects may still return buckets at exit.
extern TBucketFreeList<TInlineBucket>* const g_InlineBucketFreeList;
extern TBucketFreeList<TSortedBucket>* const g_SortedBucketFreeList;

// From the pool, else a new bucket; count 0. Throws std::bad_alloc.
TInlineBucket* AllocInlineBucket();
// Count 0, then back to the pool while it has room, else freed.
void FreeInlineBucket(TInlineBucket* bucket);

// From the pool (keeping its array, count 0), else a new empty header.
// Throws std::bad_alloc.
TSortedBucket* AllocSortedBucket();
// Count 0, then back to the pool with its array while it has room; else the
// header and its array are freed (FreeSortedBucket).
void ReleaseSortedBucket(TSortedBucket* bucket);
void FreeSortedBucket(TSortedBucket* bucket);

// The first item in [first, end) not ordered before the board.
const TTemporaryRegisterItem* FindInSortedBucket(const TTemporaryRegisterItem* first, const TTemporaryRegisterItem* end,
                                                 const TFigureCode* squares);
TTemporaryRegisterItem* FindInSortedBucket(TTemporaryRegisterItem* first, TTemporaryRegisterItem* end,
                                           const TFigureCode* squares);

struct TSortedInsertResult {
  TTemporaryRegisterItem* m_pItem;
  bool m_bInserted;
};

// The board's item in the sorted bucket: the equal item already there, or a
// new item (the board, result word 0) inserted at its lower bound. The array
// grows by a factor of 1.6 when full; an allocation failure propagates and
// leaves the bucket as it was.
TSortedInsertResult InsertIntoSortedBucket(TSortedBucket* bucket, const TFigureCode* squares);
