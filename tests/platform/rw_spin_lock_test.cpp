// The reader-writer spin lock of the registers.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "platform/critical_section_guard.h"
#include "platform/rw_spin_lock.h"

namespace {

TEST(RWSpinLock, ExclusiveOwnerTakesItAgainExclusiveAndShared) {
  TRWSpinLock lock;
  lock.LockExclusive();
  lock.LockExclusive();  // recursive: must not block
  lock.LockShared();     // the owner may read under its own hold
  lock.UnlockShared();
  lock.UnlockExclusive();
  EXPECT_FALSE(lock.IsFree());  // still held once
  lock.UnlockExclusive();
  EXPECT_TRUE(lock.IsFree());
}

TEST(RWSpinLock, OwnerHoldingSharedInsideExclusiveTakesExclusiveAgain) {
  TRWSpinLock lock;
  lock.LockExclusive();
  lock.LockShared();
  lock.LockExclusive();
  lock.UnlockExclusive();
  lock.UnlockShared();
  lock.UnlockExclusive();
  EXPECT_TRUE(lock.IsFree());
}

TEST(RWSpinLock, WritersExcludeEachOtherAndReaders) {
  TRWSpinLock lock;
  // Writers keep the two halves equal; a reader must never see them differ.
  std::int64_t first = 0;
  std::int64_t second = 0;
  std::atomic<int> tornReads{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        TExclusiveLockGuard guard(lock);
        ++first;
        ++second;
      }
    });
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        TSharedLockGuard guard(lock);
        if (first != second) tornReads.fetch_add(1);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(first, 80000);
  EXPECT_EQ(second, 80000);
  EXPECT_EQ(tornReads.load(), 0);
  EXPECT_TRUE(lock.IsFree());
}

// A deferred lock makes its reader counters at the first shared hold; writers
// alone never need them. Readers and writers that race on a fresh lock (the
// first readers installing the counters) still exclude each other.
TEST(RWSpinLock, DeferredLockMakesItsCountersAtTheFirstRead) {
  TRWSpinLock lone(DEFER_READERS);
  lone.LockExclusive();
  lone.UnlockExclusive();
  EXPECT_FALSE(lone.HasReaderSlots());
  EXPECT_TRUE(lone.IsFree());
  lone.LockShared();
  EXPECT_TRUE(lone.HasReaderSlots());
  lone.UnlockShared();
  EXPECT_TRUE(lone.IsFree());

  for (int round = 0; round < 200; ++round) {
    TRWSpinLock lock(DEFER_READERS);
    std::int64_t first = 0;
    std::int64_t second = 0;
    std::atomic<int> tornReads{0};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
      threads.emplace_back([&] {
        ready.fetch_add(1);
        while (ready.load() < 6) std::this_thread::yield();
        for (int i = 0; i < 50; ++i) {
          TExclusiveLockGuard guard(lock);
          ++first;
          ++second;
        }
      });
      threads.emplace_back([&] {
        ready.fetch_add(1);
        while (ready.load() < 6) std::this_thread::yield();
        for (int i = 0; i < 50; ++i) {
          TSharedLockGuard guard(lock);
          if (first != second) tornReads.fetch_add(1);
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    ASSERT_EQ(tornReads.load(), 0) << "round " << round;
    EXPECT_EQ(first, 150);
    EXPECT_TRUE(lock.IsFree());
  }
}

// Readers count themselves in one counter per thread slot; a writer must
// see every one of them. Slots go to live threads, the lowest free first:
// threads that land elsewhere are kept alive until one lands on the slot,
// and body runs on that one.
template <typename Body>
std::thread ThreadOnSlot(std::uint32_t slot, Body body) {
  std::atomic<bool> release{false};
  std::vector<std::thread> parked;
  for (;;) {
    std::promise<bool> landed;
    std::future<bool> answer = landed.get_future();
    std::thread thread([slot, body, &release, landed = std::move(landed)]() mutable {
      const bool onSlot = ReaderSlotOfThisThread() == slot;
      landed.set_value(onSlot);
      if (onSlot) {
        body();
        return;
      }
      while (!release.load()) std::this_thread::yield();
    });
    if (answer.get()) {
      release = true;
      for (std::thread& other : parked) other.join();
      return thread;
    }
    parked.push_back(std::move(thread));
  }
}

// Long enough for a thread that wrongly got in to show it.
constexpr auto kSettle = std::chrono::milliseconds(30);

TEST(RWSpinLock, ExclusiveHolderExcludesReadersOnEverySlot) {
  TRWSpinLock lock;
  std::atomic<std::uint32_t> passed{0};
  lock.LockExclusive();
  std::vector<std::thread> readers;
  for (std::uint32_t slot = 0; slot < ReaderSlotCount(); ++slot) {
    readers.push_back(ThreadOnSlot(slot, [&] {
      TSharedLockGuard guard(lock);
      passed.fetch_add(1);
    }));
  }
  std::this_thread::sleep_for(kSettle);
  EXPECT_EQ(passed.load(), 0u);  // nobody read while the writer held the lock
  lock.UnlockExclusive();
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(passed.load(), ReaderSlotCount());
  EXPECT_TRUE(lock.IsFree());
}

TEST(RWSpinLock, WriterWaitsForAReaderOnAnySlot) {
  TRWSpinLock lock;
  for (std::uint32_t slot = 0; slot < ReaderSlotCount(); ++slot) {
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    std::atomic<bool> writerIn{false};
    std::thread reader = ThreadOnSlot(slot, [&] {
      lock.LockShared();
      holding = true;
      while (!release.load()) std::this_thread::yield();
      lock.UnlockShared();
    });
    while (!holding.load()) std::this_thread::yield();
    std::thread writer([&] {
      TExclusiveLockGuard guard(lock);
      writerIn = true;
    });
    std::this_thread::sleep_for(kSettle);
    EXPECT_FALSE(writerIn.load()) << "the writer ran while a reader on slot " << slot << " held the lock";
    release = true;
    reader.join();
    writer.join();
    EXPECT_TRUE(writerIn.load());
  }
  EXPECT_TRUE(lock.IsFree());
}

TEST(RWSpinLock, WritersExcludeReadersOnEverySlot) {
  TRWSpinLock lock;
  // Writers keep the two halves equal; a reader must never see them differ.
  std::int64_t first = 0;
  std::int64_t second = 0;
  std::atomic<int> tornReads{0};
  std::atomic<bool> writersDone{false};
  constexpr int kWrites = 20000;
  std::vector<std::thread> threads;
  for (std::uint32_t slot = 0; slot < ReaderSlotCount(); ++slot) {
    threads.push_back(ThreadOnSlot(slot, [&] {
      while (!writersDone.load()) {
        TSharedLockGuard guard(lock);
        if (first != second) tornReads.fetch_add(1);
      }
    }));
  }
  std::vector<std::thread> writers;
  for (int t = 0; t < 2; ++t) {
    writers.emplace_back([&] {
      for (int i = 0; i < kWrites; ++i) {
        TExclusiveLockGuard guard(lock);
        ++first;
        ++second;
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  writersDone = true;
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(first, 2 * kWrites);
  EXPECT_EQ(second, 2 * kWrites);
  EXPECT_EQ(tornReads.load(), 0);
  EXPECT_TRUE(lock.IsFree());
}

TEST(CriticalSectionGuard, LeavesAsOftenAsItHolds) {
  TCriticalSection section;
  {
    TCriticalSectionGuard guard(section, false);
    EXPECT_EQ(guard.HeldCount(), 0);
    guard.Lock();
    guard.Lock();
    EXPECT_EQ(guard.HeldCount(), 2);
  }
  // Both holds were left: another thread can enter.
  bool entered = false;
  std::thread([&] {
    entered = section.try_lock();
    if (entered) section.unlock();
  }).join();
  EXPECT_TRUE(entered);
}

}  // namespace
