#pragma once
// Bounded spinning: a spin lock spins a while on the processor and then
// yields its time slice on every further failed try, so a holder that was
// preempted gets to run.

#include <cstdint>
#include <thread>

class TSpinBackoff {
 public:
  explicit TSpinBackoff(std::uint32_t spinsBeforeYield = 4000) : m_uiSpinsLeft(spinsBeforeYield) {}

  // Called after every failed try.
  void Pause() {
    if (m_uiSpinsLeft > 0) {
      --m_uiSpinsLeft;
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    } else {
      std::this_thread::yield();
    }
  }

 private:
  std::uint32_t m_uiSpinsLeft;
};
