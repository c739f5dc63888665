// The reader-writer spin lock of the registers.

#include <gtest/gtest.h>

#include <atomic>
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
