#pragma once
// TRWSpinLock: the reader-writer spin lock of every register and table.
// Exclusive holds are recursive for the owning thread, and the owner may
// also take the lock shared while it holds it exclusively. Writers announce
// themselves (draining writers) so that new readers hold back while the
// writer waits for the present readers to leave.
//
// Shared holds are taken by every look-up of every search thread, exclusive
// ones rarely (clearing, a new sub-register). So the readers are not counted
// in one word, which every shared hold would have to write and which would
// bounce between the processors: each thread counts itself in one of
// several counters, each on a cache line of its own, and the writer sums
// them. A shared hold writes only the caller's counter and reads the
// writer's fields, which stay unwritten while no writer comes.

#include <atomic>
#include <cstddef>
#include <cstdint>

// A small number that names the calling thread (never 0).
std::uint32_t CurrentThreadId();

// Number of reader counters of every lock: a power of two, one per
// processor (at least 4, at most 64). Threads share counters beyond that.
std::uint32_t ReaderSlotCount();
// The reader counter of the calling thread (0 to ReaderSlotCount() - 1):
// taken at its first shared hold from those no live thread holds, the
// lowest first, and given back when the thread ends, so that as many
// threads as there are counters never share one however threads come and
// go.
std::uint32_t ReaderSlotOfThisThread();
// Gives the calling thread's counter back before the thread ends, for a
// thread that parks between tasks and holds no lock meanwhile; its next
// shared hold takes one again.
void GiveBackReaderSlotOfThisThread();

inline constexpr std::size_t CACHE_LINE_BYTES = 64;

// Selects a lock whose reader counters are made by its first shared hold (or
// PrepareReaders): a lock of an object that most often is never read, such
// as the store of a problem that sits unsolved in an open collection.
struct TDeferReaders {};
inline constexpr TDeferReaders DEFER_READERS{};

class alignas(CACHE_LINE_BYTES) TRWSpinLock {
 public:
  TRWSpinLock();
  explicit TRWSpinLock(TDeferReaders);
  ~TRWSpinLock();
  TRWSpinLock(const TRWSpinLock&) = delete;
  TRWSpinLock& operator=(const TRWSpinLock&) = delete;

  void LockExclusive();
  void UnlockExclusive();
  void LockShared();
  void UnlockShared();

  // All zero: nobody holds or waits for the lock.
  bool IsFree() const;

  // Makes the reader counters of a deferred lock now, so that no shared hold
  // allocates (may throw std::bad_alloc); nothing when they exist.
  void PrepareReaders() { Slots(); }
  bool HasReaderSlots() const { return m_pReaderSlots.load(std::memory_order_acquire) != nullptr; }

 private:
  struct alignas(CACHE_LINE_BYTES) TReaderSlot {
    std::atomic<std::int32_t> m_iReaders{0};
  };

  TReaderSlot* Slots() {
    TReaderSlot* slots = m_pReaderSlots.load(std::memory_order_acquire);
    return slots != nullptr ? slots : MakeSlots();
  }
  TReaderSlot* MakeSlots();
  std::atomic<std::int32_t>& ReadersOf(std::uint32_t slot) { return Slots()[slot & m_uiSlotMask].m_iReaders; }
  bool HasReaders() const;
  void LockSharedSlow(std::uint32_t self, std::atomic<std::int32_t>& readers);

  // Written by writers only; the lock's own cache line.
  std::atomic<std::int32_t> m_iExclusive{0};
  std::int32_t m_iRecursion = 0;  // touched only by the owner
  std::atomic<std::int32_t> m_iDrainingWriters{0};
  std::atomic<std::uint32_t> m_uiOwner{0};
  // Set once (at construction, or by the first shared hold of a deferred
  // lock) and never changed after. A reader installs them before it counts
  // itself, so a writer that finds none has no reader to wait for.
  std::atomic<TReaderSlot*> m_pReaderSlots{nullptr};
  std::uint32_t m_uiSlotMask;
};

// Holds the lock in one of its modes for the guard's life.
template <void (TRWSpinLock::*Lock)(), void (TRWSpinLock::*Unlock)()>
class TRWSpinLockGuard {
 public:
  explicit TRWSpinLockGuard(TRWSpinLock& lock) : m_Lock(lock) { (m_Lock.*Lock)(); }
  ~TRWSpinLockGuard() { (m_Lock.*Unlock)(); }
  TRWSpinLockGuard(const TRWSpinLockGuard&) = delete;
  TRWSpinLockGuard& operator=(const TRWSpinLockGuard&) = delete;

 private:
  TRWSpinLock& m_Lock;
};

using TExclusiveLockGuard = TRWSpinLockGuard<&TRWSpinLock::LockExclusive, &TRWSpinLock::UnlockExclusive>;
using TSharedLockGuard = TRWSpinLockGuard<&TRWSpinLock::LockShared, &TRWSpinLock::UnlockShared>;
