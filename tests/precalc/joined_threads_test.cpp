/*
 * Checks that RunJoinedThreads gives each task its own thread, returns only when they have
 * finished, and passes a worker's exception on to the caller.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "precalc/joined_threads.h"

namespace {

TEST(JoinedThreads, EveryTaskRunsOnItsOwnThreadBeforeReturn) {
  std::vector<int> done(6, 0);
  std::vector<std::thread::id> ids(6);
  RunJoinedThreads(6, [&](std::uint32_t i) {
    ids[i] = std::this_thread::get_id();
    done[i] = 1;
  });
  EXPECT_EQ(done, std::vector<int>(6, 1));
  // A thread id may be reused once its thread is joined, so six different ids need threads that
  // are not joined one by one.
  EXPECT_EQ(std::set<std::thread::id>(ids.begin(), ids.end()).size(), 6u);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), std::this_thread::get_id()), 0);
}

TEST(JoinedThreads, WorkerExceptionReachesTheCallerAfterAllFinished) {
  std::atomic<int> finished{0};
  try {
    RunJoinedThreads(5, [&](std::uint32_t i) {
      if (i == 3) throw std::runtime_error("third");
      if (i == 1) throw std::bad_alloc();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ++finished;
    });
    ADD_FAILURE() << "no exception";
  } catch (const std::bad_alloc&) {
    // The lowest index that threw wins.
  }
  // Tasks 0, 2 and 4 count only after sleeping, so 3 proves the call waited.
  EXPECT_EQ(finished.load(), 3);
}

TEST(JoinedThreads, ZeroTasksIsNothing) {
  RunJoinedThreads(0, [](std::uint32_t) { FAIL(); });
}

}  // namespace
