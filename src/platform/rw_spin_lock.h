#pragma once
// TRWSpinLock: the reader-writer spin lock of every register and table.
// Exclusive holds are recursive for the owning thread, and the owner may
// also take the lock shared while it holds it exclusively. Writers announce
// themselves (draining writers) so that new readers hold back while the
// writer waits for the present readers to leave.

#include <atomic>
#include <cstdint>

// A small number that names the calling thread (never 0).
std::uint32_t CurrentThreadId();

class TRWSpinLock {
 public:
  TRWSpinLock() = default;
  TRWSpinLock(const TRWSpinLock&) = delete;
  TRWSpinLock& operator=(const TRWSpinLock&) = delete;

  void LockExclusive();
  void UnlockExclusive();
  void LockShared();
  void UnlockShared();

  // All zero: nobody holds or waits for the lock.
  bool IsFree() const;

 private:
  void LockSharedSlow(std::uint32_t self);

  std::atomic<std::int32_t> m_iExclusive{0};
  std::int32_t m_iRecursion = 0;  // touched only by the owner
  std::atomic<std::int32_t> m_iDrainingWriters{0};
  std::atomic<std::int32_t> m_iReaders{0};
  std::atomic<std::uint32_t> m_uiOwner{0};
};

class TExclusiveLockGuard {
 public:
  explicit TExclusiveLockGuard(TRWSpinLock& lock) : m_Lock(lock) { m_Lock.LockExclusive(); }
  ~TExclusiveLockGuard() { m_Lock.UnlockExclusive(); }
  TExclusiveLockGuard(const TExclusiveLockGuard&) = delete;
  TExclusiveLockGuard& operator=(const TExclusiveLockGuard&) = delete;

 private:
  TRWSpinLock& m_Lock;
};

class TSharedLockGuard {
 public:
  explicit TSharedLockGuard(TRWSpinLock& lock) : m_Lock(lock) { m_Lock.LockShared(); }
  ~TSharedLockGuard() { m_Lock.UnlockShared(); }
  TSharedLockGuard(const TSharedLockGuard&) = delete;
  TSharedLockGuard& operator=(const TSharedLockGuard&) = delete;

 private:
  TRWSpinLock& m_Lock;
};
