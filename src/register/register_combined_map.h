#pragma once
// TRegisterCombinedMap: the open hash table of a register. One 64-bit word
// per slot packs the bucket address (bits 0-47, sign-extended from bit 47),
// the slot's spin byte (bits 48-55) and the bucket kind (bits 56-63: 0x00
// inline, 0xFF sorted), so 0x400000 slots take 32 MiB.
//
// Slot protocol: a thread takes a slot by setting its spin byte, works on the
// bucket and releases it; whoever changes address or kind keeps the spin byte
// as it is. A probe may read the word without taking the slot (PeekSlot) to
// see that it has no bucket, never to read one. No thread holds two slots at
// once. Workers on slots hold their register's table lock shared; only
// clearing takes it exclusively, and resizing runs while no search uses the
// table.
//
// The table keeps the bytes its slot array and buckets hold, for the
// register's memory quota; a sub-register also adds them to its owner's sum.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/engine_host.h"
#include "register/register_buckets.h"
#include "register/register_item.h"

class TRegisterCombinedMap {
 public:
  static constexpr std::uint64_t ADDRESS_MASK = (1ull << 48) - 1;
  static constexpr std::uint64_t SPIN_MASK = 0xFFull << 48;
  static constexpr std::uint64_t SPIN_HELD = 1ull << 48;
  static constexpr std::uint64_t KIND_MASK = 0xFFull << 56;
  static constexpr std::uint64_t KIND_SORTED = 0xFFull << 56;

  TRegisterCombinedMap() = default;
  TRegisterCombinedMap(const TRegisterCombinedMap&) = delete;
  TRegisterCombinedMap& operator=(const TRegisterCombinedMap&) = delete;
  // Frees every bucket and the slot array.
  ~TRegisterCombinedMap();

  bool HasSlots() const { return m_pSlots != nullptr; }
  std::uint32_t SlotIndexOf(std::uint32_t hash) const { return hash & (m_uiSlotCount - 1); }

  // Slot protocol: takes the slot (bounded spin, then yields) and returns its
  // word; releases it.
  std::uint64_t LockSlot(std::uint32_t index);
  void UnlockSlot(std::uint32_t index);
  // The slot's word read without taking the slot: it shows only whether the
  // slot had a bucket at that moment, and no bucket may be read through it.
  std::uint64_t PeekSlot(std::uint32_t index) const { return m_pSlots[index].load(std::memory_order_relaxed); }

  // Starts loading the bucket of a peeked slot word into the cache, so that
  // taking the slot and reading the bucket overlap. It reads nothing: a word
  // gone stale by then costs only the wasted load.
  static void PrefetchBucket(std::uint64_t word) {
    const char* bucket = reinterpret_cast<const char*>(AddressOf(word));
    __builtin_prefetch(bucket);
    if (!IsSorted(word)) __builtin_prefetch(bucket + offsetof(TInlineBucket, m_ullCount));
  }

  // The following work on a slot the caller holds.
  // The board's item in the bucket of the slot word, or null.
  static TTemporaryRegisterItem* FindItem(std::uint64_t word, const TFigureCode* squares);
  // Adds a board known to be absent with its result word: a bucket for an
  // empty slot, an append to an inline bucket with room, else the slot
  // becomes sorted first. Throws std::bad_alloc with the slot unchanged.
  TTemporaryRegisterItem* AppendNewItem(std::uint32_t index, const TFigureCode* squares, std::uint32_t resultWord);
  // Overwrites the word of an equal board, else adds the board.
  void PlaceItem(std::uint32_t index, const TFigureCode* squares, std::uint32_t resultWord);
  // Turns a full inline slot into a sorted one (capacity at least 12, the 8
  // items in board order). A failed attempt leaves the slot as it was and is
  // retried once; a second failure throws std::bad_alloc.
  void ConvertSlotToSorted(std::uint32_t index);
  // Returns the bucket to its pool (or the heap); address and kind become 0.
  // Returns the number of items the slot held.
  std::uint64_t FreeSlot(std::uint32_t index);

  // Takes the slot and removes every item with MovesMate <= mateBound and
  // MovesNoMate <= noMateBound; returns how many. The caller holds
  // g_RegisterCleanupLock (the removal shares one scratch array).
  std::uint32_t RemoveFromSlot(std::uint16_t mateBound, std::uint16_t noMateBound, std::uint32_t index);
  // RemoveFromSlot over every slot once, starting at the removal cursor.
  std::uint32_t RemoveNMovers(std::uint16_t mateBound, std::uint16_t noMateBound);

  // n zeroed slots (n a power of two), cursor 0; the table must have none.
  // False when the array cannot be allocated.
  bool AllocateSlotArray(std::uint32_t n);
  // Frees every slot and the slot array; returns the number of items freed.
  std::uint64_t FreeSlotArray();
  // Moves every item to a new array of n slots. False, with the table as it
  // was, when memory runs out. When even putting the moved items back fails
  // after bounded retries, every item is dropped and
  // std::runtime_error "Out of memory in TRegisterCombinedMap::Rehash" is
  // thrown, with the table left empty on its old array.
  bool Rehash(std::uint32_t n);

  // Items in the table (walks every slot; for checks and statistics only).
  std::uint64_t CountItems();

  // .tmpReg records of one level (the larger count equals level), slot by
  // slot, each slot's items copied under its spin byte and written after it
  // is released. The caller holds the table lock shared.
  // To a file: counter grows by 68 per record; false once it has reached
  // limit - 67. Throws TTmpRegFileError "Cannot write to file in
  // TRegisterCombinedMap::SaveExact" when a record cannot be written.
  bool SaveExact(std::FILE* file, std::uint64_t limit, std::uint64_t& counter, std::uint16_t level);
  // Into memory at buffer + used: false when the next record does not fit
  // or used has reached bufferSize - 67 (the image ends there).
  bool SaveExactToBuffer(std::uint8_t* buffer, std::uint64_t bufferSize, std::uint64_t& used, std::uint16_t level);

  // Bytes held by the slot array and the buckets.
  std::int64_t Bytes() const { return m_llBytes.load(std::memory_order_relaxed); }
  void AddBytes(std::int64_t delta) {
    m_llBytes.fetch_add(delta, std::memory_order_relaxed);
    if (m_pSharedBytes != nullptr) m_pSharedBytes->fetch_add(delta, std::memory_order_relaxed);
  }

  std::atomic<std::uint64_t>* m_pSlots = nullptr;
  std::uint32_t m_uiSlotCount = 0;      // a power of two
  std::uint32_t m_uiRemovalCursor = 0;  // where the next removal pass starts
  std::atomic<std::int64_t> m_llBytes{0};
  // The owner's sum of doubtful bytes, for a sub-register; else null.
  std::atomic<std::int64_t>* m_pSharedBytes = nullptr;

  static TInlineBucket* InlineBucketOf(std::uint64_t word) { return reinterpret_cast<TInlineBucket*>(AddressOf(word)); }
  static TSortedBucket* SortedBucketOf(std::uint64_t word) { return reinterpret_cast<TSortedBucket*>(AddressOf(word)); }
  static bool IsSorted(std::uint64_t word) { return (word & KIND_MASK) == KIND_SORTED; }
  static bool HasBucket(std::uint64_t word) { return (word & ADDRESS_MASK) != 0; }

 private:
  static std::uintptr_t AddressOf(std::uint64_t word) {
    return static_cast<std::uintptr_t>(static_cast<std::int64_t>(word << 16) >> 16);
  }
  // Installs a bucket in a held slot, keeping the spin byte.
  void SetSlotBucket(std::uint32_t index, const void* bucket, std::uint64_t kind);
  bool TryConvertSlotToSorted(std::uint32_t index);
};

// Frees every slot and the slot array, repainting the host's window on the way
// unless noRepaint. Returns the number of items freed.
std::uint64_t FreeAllRegisterSlots(TRegisterCombinedMap* table, IEngineHost* host, bool noRepaint);

// Releases the spin byte of slot index & (slot count - 1): for searches that
// probe a table inline.
void UnlockRegisterSlot(TRegisterCombinedMap* table, std::uint32_t index);
