#pragma once
// A long job of the global register (a generation, a verification) halts
// its workers while the shown problem is paused; the window stays live, as
// it runs on another thread.

#include <atomic>
#include <chrono>
#include <thread>

#include "board/solve_control.h"

// Holds a worker while the control block is paused; true when the job
// stops. Stops come only through the stop flag, so that work left unfinished
// is never taken for complete.
inline bool HeldThenStopped(const TSolveControl* control, const std::atomic<bool>* stop) {
  for (;;) {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) return true;
    if (control == nullptr || control->State() != TSolveState::Pause) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(PAUSE_STEP_MS));
  }
}
