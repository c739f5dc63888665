#pragma once
// TCriticalSection: a lock that spins a bounded number of times before it
// blocks, for sections that are short but may meet contention. Like the
// critical sections the design was written for it may be re-entered by the
// thread that holds it. It meets the standard Lockable requirements, so
// std::lock_guard and std::scoped_lock work with it.

#include <cstdint>
#include <mutex>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

// One pause of a spin loop: tells the processor that the thread is waiting.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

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
