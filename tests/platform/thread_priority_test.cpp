// Thread priorities count from the process's main thread: a thread started
// by a lowered thread and given the same step is not lowered again.
#include "platform/thread_priority.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace {

int OwnNice() { return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))); }

TEST(ThreadPriority, StepsCountFromTheMainThreadNotFromTheCreator) {
  const int base = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
  if (base > 15) GTEST_SKIP() << "the process runs at nice " << base << ": no room to lower";
  int outer = 0;
  int inner = 0;
  std::thread([&] {
    EXPECT_TRUE(SetCurrentThreadPriority(-1));
    outer = OwnNice();
    std::thread([&] {
      EXPECT_TRUE(SetCurrentThreadPriority(-1));
      inner = OwnNice();
    }).join();
  }).join();
  EXPECT_EQ(outer, base + 2);
  EXPECT_EQ(inner, base + 2);
}

}  // namespace
