/*
 * Spreads indexed tasks over threads and holds back their exceptions until the last thread is
 * joined, since destroying a joinable std::thread ends the program.
 */
#include "precalc/joined_threads.h"

#include <exception>
#include <system_error>
#include <thread>
#include <vector>

void RunJoinedThreads(std::uint32_t count, const std::function<void(std::uint32_t)>& task) {
  // Each task writes just its own slot, so the slots need no lock.
  std::vector<std::exception_ptr> errors(count);
  auto guarded = [&task, &errors](std::uint32_t i) {
    try {
      task(i);
    } catch (...) {
      errors[i] = std::current_exception();
    }
  };

  std::vector<std::thread> threads;
  threads.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    try {
      threads.emplace_back(guarded, i);
    } catch (const std::system_error&) {
      // No thread to be had (resource limits): do the work here rather than fail.
      guarded(i);
    }
  }
  for (std::thread& t : threads) t.join();

  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);
}
