#include "platform/rw_spin_lock.h"

#include <bit>
#include <chrono>
#include <thread>

#include "platform/spin_wait.h"
#include "platform/ticks.h"

namespace {

constexpr std::uint32_t SPINS_BEFORE_YIELD = 64000;
constexpr std::uint64_t WAIT_BEFORE_SLEEPING_MS = 256;
constexpr std::uint32_t MIN_READER_SLOTS = 4;
constexpr std::uint32_t MAX_READER_SLOTS = 64;

std::atomic<std::uint32_t> g_uiNextThreadId{1};

// Reader slot indices held by live threads, one bit each.
std::atomic<std::uint64_t> g_ullReaderIndicesInUse{0};
constexpr std::uint32_t NO_READER_INDEX = ~std::uint32_t{0};
thread_local std::uint32_t t_uiReaderIndex = NO_READER_INDEX;

// Gives the thread's index back when the thread ends. The index itself stays
// readable (a plain thread-local), so a late unlock on the way out still
// finds its counter; at worst it then shares it with a newer thread.
struct TReaderIndexRelease {
  ~TReaderIndexRelease() {
    if (t_uiReaderIndex < 64) g_ullReaderIndicesInUse.fetch_and(~(std::uint64_t{1} << t_uiReaderIndex));
  }
};

// The lowest index no live thread holds; with all 64 taken, one shared by id.
std::uint32_t TakeReaderIndex() {
  std::uint64_t used = g_ullReaderIndicesInUse.load(std::memory_order_relaxed);
  while (~used != 0) {
    const auto index = static_cast<std::uint32_t>(std::countr_one(used));
    if (g_ullReaderIndicesInUse.compare_exchange_weak(used, used | (std::uint64_t{1} << index))) return index;
  }
  return 64 + CurrentThreadId();
}

// Waits while test() holds: a bounded spin, then yields, then (after 256 ms)
// 1 ms sleeps, so a long hold does not burn a processor.
template <typename Test>
void WaitWhile(Test test) {
  for (std::uint32_t i = 0; i < SPINS_BEFORE_YIELD; ++i) {
    if (!test()) return;
    CpuRelax();
  }
  const std::uint64_t start = GetTickCount64();
  while (test()) {
    if (GetTickCount64() - start < WAIT_BEFORE_SLEEPING_MS) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
}

}  // namespace

std::uint32_t CurrentThreadId() {
  thread_local const std::uint32_t id = g_uiNextThreadId.fetch_add(1, std::memory_order_relaxed);
  return id;
}

std::uint32_t ReaderSlotCount() {
  static const std::uint32_t count = [] {
    const unsigned processors = std::thread::hardware_concurrency();
    std::uint32_t slots = MIN_READER_SLOTS;
    while (slots < processors && slots < MAX_READER_SLOTS) slots *= 2;
    return slots;
  }();
  return count;
}

std::uint32_t ReaderSlotOfThisThread() {
  if (t_uiReaderIndex == NO_READER_INDEX) {
    t_uiReaderIndex = TakeReaderIndex();
    thread_local const TReaderIndexRelease release;
  }
  return t_uiReaderIndex & (ReaderSlotCount() - 1);
}

void GiveBackReaderSlotOfThisThread() {
  if (t_uiReaderIndex < 64) g_ullReaderIndicesInUse.fetch_and(~(std::uint64_t{1} << t_uiReaderIndex));
  t_uiReaderIndex = NO_READER_INDEX;
}

TRWSpinLock::TRWSpinLock() : m_pReaderSlots(new TReaderSlot[ReaderSlotCount()]), m_uiSlotMask(ReaderSlotCount() - 1) {}

TRWSpinLock::TRWSpinLock(TDeferReaders) : m_uiSlotMask(ReaderSlotCount() - 1) {}

TRWSpinLock::~TRWSpinLock() { delete[] m_pReaderSlots.load(std::memory_order_relaxed); }

TRWSpinLock::TReaderSlot* TRWSpinLock::MakeSlots() {
  TReaderSlot* made = new TReaderSlot[m_uiSlotMask + 1];
  TReaderSlot* expected = nullptr;
  if (m_pReaderSlots.compare_exchange_strong(expected, made, std::memory_order_seq_cst)) return made;
  delete[] made;  // another reader was first
  return expected;
}

bool TRWSpinLock::HasReaders() const {
  const TReaderSlot* slots = m_pReaderSlots.load(std::memory_order_seq_cst);
  if (slots == nullptr) return false;
  for (std::uint32_t i = 0; i <= m_uiSlotMask; ++i)
    if (slots[i].m_iReaders.load(std::memory_order_seq_cst) > 0) return true;
  return false;
}

void TRWSpinLock::LockExclusive() {
  const std::uint32_t self = CurrentThreadId();
  if (m_iExclusive.load(std::memory_order_acquire) != 0 && m_uiOwner.load(std::memory_order_relaxed) == self) {
    // Already ours: the readers were drained when we took it, and readers
    // that are our own shared holds must not make us wait for ourselves.
    ++m_iRecursion;
    return;
  }
  WaitWhile([&] {
    return m_iExclusive.load(std::memory_order_relaxed) != 0 ||
           m_iExclusive.exchange(1, std::memory_order_seq_cst) != 0;
  });
  m_uiOwner.store(self, std::memory_order_relaxed);
  m_iDrainingWriters.fetch_add(1, std::memory_order_seq_cst);
  // A reader counts itself before it looks at the flag, and we set the flag
  // before we look at the counters (all sequentially consistent): either we
  // see its count, or it sees our flag and backs off.
  WaitWhile([&] { return HasReaders(); });
  m_iDrainingWriters.fetch_sub(1, std::memory_order_seq_cst);
}

void TRWSpinLock::UnlockExclusive() {
  if (m_iRecursion > 0) {
    --m_iRecursion;
    return;
  }
  m_uiOwner.store(0, std::memory_order_relaxed);
  m_iExclusive.store(0, std::memory_order_release);
}

void TRWSpinLock::LockShared() {
  const std::uint32_t self = CurrentThreadId();
  std::atomic<std::int32_t>& readers = ReadersOf(ReaderSlotOfThisThread());
  if (m_iDrainingWriters.load(std::memory_order_seq_cst) + m_iExclusive.load(std::memory_order_seq_cst) == 0) {
    readers.fetch_add(1, std::memory_order_seq_cst);
    if (m_iExclusive.load(std::memory_order_seq_cst) == 0 || m_uiOwner.load(std::memory_order_relaxed) == self) return;
    readers.fetch_sub(1, std::memory_order_seq_cst);
  }
  LockSharedSlow(self, readers);
}

void TRWSpinLock::LockSharedSlow(std::uint32_t self, std::atomic<std::int32_t>& readers) {
  const auto ownedBySelf = [&] {
    return m_iExclusive.load(std::memory_order_seq_cst) != 0 && m_uiOwner.load(std::memory_order_relaxed) == self;
  };
  if (!ownedBySelf()) {
    WaitWhile([&] { return m_iDrainingWriters.load(std::memory_order_seq_cst) > 0; });
    WaitWhile([&] { return m_iExclusive.load(std::memory_order_seq_cst) > 0; });
  }
  for (;;) {
    readers.fetch_add(1, std::memory_order_seq_cst);
    if (m_iExclusive.load(std::memory_order_seq_cst) == 0 || m_uiOwner.load(std::memory_order_relaxed) == self) return;
    readers.fetch_sub(1, std::memory_order_seq_cst);
    WaitWhile([&] { return m_iExclusive.load(std::memory_order_seq_cst) > 0; });
  }
}

// The thread that took the shared hold releases it: its counter is the one.
void TRWSpinLock::UnlockShared() { ReadersOf(ReaderSlotOfThisThread()).fetch_sub(1, std::memory_order_release); }

bool TRWSpinLock::IsFree() const {
  return m_iExclusive.load() == 0 && m_iDrainingWriters.load() == 0 && !HasReaders() && m_uiOwner.load() == 0 &&
         m_iRecursion == 0;
}
