#pragma once
// The one spin-wait policy of the program: spin a bounded number of times on
// the processor, then yield the time slice on every further failed try, so a
// lock holder that was preempted gets to run.

#include <atomic>
#include <cstdint>
#include <thread>

// One pause of a spin loop: tells the processor that the thread is waiting.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

inline constexpr std::uint32_t DEFAULT_SPINS_BEFORE_YIELD = 4000;

class TSpinBackoff {
 public:
  explicit TSpinBackoff(std::uint32_t spinsBeforeYield = DEFAULT_SPINS_BEFORE_YIELD)
      : m_uiSpinsLeft(spinsBeforeYield) {}

  // Called after every failed try.
  void Pause() {
    if (m_uiSpinsLeft > 0) {
      --m_uiSpinsLeft;
      CpuRelax();
    } else {
      std::this_thread::yield();
    }
  }

  // True once the spinning is over and every further pause yields.
  bool IsYielding() const { return m_uiSpinsLeft == 0; }

 private:
  std::uint32_t m_uiSpinsLeft;
};

// Takes a byte spin flag: an exchange of 1 must find 0. Waiters spin on a
// plain load so that they do not fight over the cache line.
inline void AcquireSpinFlag(std::atomic<std::uint8_t>& flag) {
  TSpinBackoff backoff;
  while (flag.exchange(1, std::memory_order_acquire) != 0)
    while (flag.load(std::memory_order_relaxed) != 0) backoff.Pause();
}

inline void ReleaseSpinFlag(std::atomic<std::uint8_t>& flag) { flag.store(0, std::memory_order_release); }
