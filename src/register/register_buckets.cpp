#include "register/register_buckets.h"

#include <algorithm>
#include <cstring>

#include "platform/critical_section.h"
#include "platform/memory_status.h"

namespace {

constexpr std::uint64_t LARGE_MACHINE_BYTES = 0x3BFFFFFFFull;
constexpr std::size_t LARGE_POOL_ROOM = 0x400000;
constexpr std::size_t SMALL_POOL_ROOM = 0x80000;

std::size_t PoolRoom() { return GetPhysicalMemoryBytes() > LARGE_MACHINE_BYTES ? LARGE_POOL_ROOM : SMALL_POOL_ROOM; }

}  // namespace

template <typename TBucket>
TBucketFreeList<TBucket>::TBucketFreeList(std::size_t room) : m_Room(room) {
  m_Free.reserve(room);
}

template <typename TBucket>
void TBucketFreeList<TBucket>::Lock() {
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
  RegisterAllocationCheckpoint();
  if (TInlineBucket* bucket = g_InlineBucketFreeList->Take()) return bucket;
  // Value-initialised: count 0 and every result word 0.
  return new TInlineBucket{};
}

void FreeInlineBucket(TInlineBucket* bucket) {
  bucket->m_ullCount = 0;
  if (!g_InlineBucketFreeList->Give(bucket)) delete bucket;
}

TSortedBucket* AllocSortedBucket() {
  RegisterAllocationCheckpoint();
  if (TSortedBucket* bucket = g_SortedBucketFreeList->Take()) return bucket;
  return new TSortedBucket{};
}

void ReleaseSortedBucket(TSortedBucket* bucket) {
  bucket->m_Items.clear();
  if (!g_SortedBucketFreeList->Give(bucket)) FreeSortedBucket(bucket);
}

void FreeSortedBucket(TSortedBucket* bucket) { delete bucket; }

namespace {

std::int64_t BoardWord(const TFigureCode* squares, int word) {
  std::int64_t value;
  std::memcpy(&value, squares + 8 * word, sizeof value);
  return value;
}

}  // namespace

// A lower bound that skips the words the board is known to share with every
// item still in the range: the range lies between two items (or its ends),
// and what the board shares with both of them in board order it shares with
// all between. Items of one slot tend to agree on most squares, so a plain
// comparison would walk the same equal words at every step.
TSortedBucketSearch SearchSortedBucket(const TTemporaryRegisterItem* first, const TTemporaryRegisterItem* end,
                                       const TFigureCode* squares) {
  constexpr int WORDS = 8;
  std::size_t low = 0;
  std::size_t high = static_cast<std::size_t>(end - first);
  int sharedLow = 0;   // words shared with the item before low
  int sharedHigh = 0;  // words shared with the item at high
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const TFigureCode* item = first[middle].m_Board.m_ucSquares;
    int word = std::min(sharedLow, sharedHigh);
    std::int64_t itemWord = 0;
    std::int64_t boardWord = 0;
    for (; word < WORDS; ++word) {
      itemWord = BoardWord(item, word);
      boardWord = BoardWord(squares, word);
      if (itemWord != boardWord) break;
    }
    if (word < WORDS && itemWord < boardWord) {
      low = middle + 1;
      sharedLow = word;
    } else {
      high = middle;
      sharedHigh = word;
    }
  }
  return {first + low, sharedHigh == WORDS};
}

const TTemporaryRegisterItem* FindInSortedBucket(const TTemporaryRegisterItem* first, const TTemporaryRegisterItem* end,
                                                 const TFigureCode* squares) {
  return SearchSortedBucket(first, end, squares).m_pItem;
}

TTemporaryRegisterItem* FindInSortedBucket(TTemporaryRegisterItem* first, TTemporaryRegisterItem* end,
                                           const TFigureCode* squares) {
  return const_cast<TTemporaryRegisterItem*>(
      FindInSortedBucket(static_cast<const TTemporaryRegisterItem*>(first), end, squares));
}

TSortedInsertResult InsertIntoSortedBucket(TSortedBucket* bucket, const TFigureCode* squares) {
  TRegisterItemArray& items = bucket->m_Items;
  const TSortedBucketSearch search = SearchSortedBucket(items.data(), items.data() + items.size(), squares);
  TTemporaryRegisterItem* found = const_cast<TTemporaryRegisterItem*>(search.m_pItem);
  if (search.m_bEqual) return {found, false};
  TTemporaryRegisterItem item;
  std::memcpy(item.m_Board.m_ucSquares, squares, sizeof item.m_Board.m_ucSquares);
  item.SetResultWord(0);
  const auto position = items.begin() + (found - items.data());
  const auto inserted = items.insert(position, item);
  return {&*inserted, true};
}
