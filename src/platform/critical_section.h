#pragma once
// TCriticalSection: a lock that spins a bounded number of times before it
// blocks, for sections that are short but may meet contention. Like the
// critical sections the design was written for it may be re-entered by the
// thread that holds it. It meets the standard Lockable requirements, so
// std::lock_guard and std::scoped_lock work with it.

#include <cstdint>
#include <mutex>

#include "platform/spin_wait.h"

class TCriticalSection {
 public:
  explicit TCriticalSection(std::uint32_t spinCount = 0) : m_uSpinCount(spinCount) {}
  TCriticalSection(const TCriticalSection&) = delete;
  TCriticalSection& operator=(const TCriticalSection&) = delete;

  void lock() {
    for (std::uint32_t i = 0; i < m_uSpinCount; ++i) {
      if (m_Mutex.try_lock()) return;
      CpuRelax();
    }
    m_Mutex.lock();
  }
  bool try_lock() { return m_Mutex.try_lock(); }
  void unlock() { m_Mutex.unlock(); }

  std::uint32_t SpinCount() const { return m_uSpinCount; }

 private:
  std::recursive_mutex m_Mutex;
  std::uint32_t m_uSpinCount;
};
