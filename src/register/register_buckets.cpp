/*
 * Supplies the slots' buckets and recycles them through two process-wide free lists. An allocation
 * first passes the failure checkpoint, then tries the pool, then the heap; a freed bucket is
 * emptied and offered to the pool, and deleted only when that is full. Sorted buckets keep their
 * items in board order, so lookup and insertion share one binary search.
 */
#include "register/register_buckets.h"

#include <algorithm>

#include "platform/critical_section.h"
#include "platform/memory_status.h"

namespace {

constexpr std::uint64_t LARGE_MACHINE_BYTES = 0x3BFFFFFFFull;
constexpr std::size_t LARGE_POOL_ROOM = 0x400000;
constexpr std::size_t SMALL_POOL_ROOM = 0x80000;

// Room is counted in buckets, not bytes: 0x80000 reserves 524288 pointers per pool.
std::size_t PoolRoom() { return GetPhysicalMemoryBytes() > LARGE_MACHINE_BYTES ? LARGE_POOL_ROOM : SMALL_POOL_ROOM; }

}  // namespace

template <typename TBucket>
TBucketFreeList<TBucket>::TBucketFreeList(std::size_t room) : m_Room(room) {
  // Reserving the whole room up front means the push in Give never reallocates, so it cannot throw
  // while the spin flag is held.
  m_Free.reserve(room);
}

template <typename TBucket>
void TBucketFreeList<TBucket>::Lock() {
  // The acquire here pairs with the release in Unlock, so each holder sees the list as the
  // previous one left it.
  TSpinBackoff backoff;
  while (m_ucSpin.exchange(1, std::memory_order_acquire) != 0) backoff.Pause();
}

template <typename TBucket>
TBucket* TBucketFreeList<TBucket>::Take() {
  Lock();
  TBucket* bucket = nullptr;
  if (!m_Free.empty()) {
    bucket = m_Free.back();
    m_Free.pop_back();
  }
  Unlock();
  return bucket;
}

template <typename TBucket>
bool TBucketFreeList<TBucket>::Give(TBucket* bucket) {
  Lock();
  const bool kept = m_Free.size() < m_Room;
  if (kept) m_Free.push_back(bucket);
  Unlock();
  return kept;
}

template <typename TBucket>
std::size_t TBucketFreeList<TBucket>::Size() {
  Lock();
  const std::size_t size = m_Free.size();
  Unlock();
  return size;
}

template class TBucketFreeList<TInlineBucket>;
template class TBucketFreeList<TSortedBucket>;

TBucketFreeList<TInlineBucket>* const g_InlineBucketFreeList = new TBucketFreeList<TInlineBucket>(PoolRoom());
TBucketFreeList<TSortedBucket>* const g_SortedBucketFreeList = new TBucketFreeList<TSortedBucket>(PoolRoom());

TInlineBucket* AllocInlineBucket() {
  // Comes before the pool is tried, so an armed failure strikes even when a free bucket is
  // waiting.
  RegisterAllocationCheckpoint();
  if (TInlineBucket* bucket = g_InlineBucketFreeList->Take()) return bucket;
  // Value-initialised: count 0 and every result word 0.
  return new TInlineBucket{};
}

void FreeInlineBucket(TInlineBucket* bucket) {
  // Take hands buckets out unchanged, so the count must be reset here. The old items remain in the
  // array; only those below the count are valid.
  bucket->m_ullCount = 0;
  if (!g_InlineBucketFreeList->Give(bucket)) delete bucket;
}

TSortedBucket* AllocSortedBucket() {
  RegisterAllocationCheckpoint();
  if (TSortedBucket* bucket = g_SortedBucketFreeList->Take()) return bucket;
  return new TSortedBucket{};
}

void ReleaseSortedBucket(TSortedBucket* bucket) {
  // Clearing keeps the array's capacity, which SortedBucketBytes still counts when the bucket is
  // reused.
  bucket->m_Items.clear();
  if (!g_SortedBucketFreeList->Give(bucket)) FreeSortedBucket(bucket);
}

void FreeSortedBucket(TSortedBucket* bucket) { delete bucket; }

const TTemporaryRegisterItem* FindInSortedBucket(const TTemporaryRegisterItem* first, const TTemporaryRegisterItem* end,
                                                 const TFigureCode* squares) {
  // A lower bound is not yet a match: with boards A and C stored, searching for B returns C, and a
  // board after C returns end.
  return std::lower_bound(first, end, squares, [](const TTemporaryRegisterItem& item, const TFigureCode* board) {
    return TChessboardRegisterItem::CompareBoards(item.m_Board.m_ucSquares, board) < 0;
  });
}

TTemporaryRegisterItem* FindInSortedBucket(TTemporaryRegisterItem* first, TTemporaryRegisterItem* end,
                                           const TFigureCode* squares) {
  return const_cast<TTemporaryRegisterItem*>(
      FindInSortedBucket(static_cast<const TTemporaryRegisterItem*>(first), end, squares));
}

TSortedInsertResult InsertIntoSortedBucket(TSortedBucket* bucket, const TFigureCode* squares) {
  TRegisterItemArray& items = bucket->m_Items;
  TTemporaryRegisterItem* found = FindInSortedBucket(items.data(), items.data() + items.size(), squares);
  // The end test must come first, since end points at no item.
  if (found != items.data() + items.size() && found->HoldsBoard(squares)) return {found, false};
  TTemporaryRegisterItem item;
  std::memcpy(item.m_Board.m_ucSquares, squares, sizeof item.m_Board.m_ucSquares);
  item.SetResultWord(0);
  const auto position = items.begin() + (found - items.data());
  const auto inserted = items.insert(position, item);
  // Inserting may move the array, so the pointer comes from the returned iterator, not from found.
  // Later insertions can invalidate it in turn.
  return {&*inserted, true};
}
