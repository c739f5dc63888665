#include "platform/processors.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/critical_section.h"
#include "platform/memory_status.h"
#include "platform/ticks.h"

namespace {

TEST(Processors, CountsAreSensible) {
  const unsigned logical = CountLogicalProcessors();
  const unsigned physical = CountPhysicalCores();
  EXPECT_GE(logical, 1u);
  EXPECT_GE(physical, 1u);
  EXPECT_LE(physical, logical);
}

// A process confined to fewer processors than the machine has (taskset, a
// container's CPU set) has no more cores than the processors it may use.
TEST(Processors, AConfinedThreadCountsOnlyTheCoresItMayRunOn) {
  unsigned logical = 0, physical = 0;
  bool confined = false;
  std::thread worker([&] {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return;
    int first = 0;
    while (first < CPU_SETSIZE && !CPU_ISSET(first, &set)) ++first;
    if (first == CPU_SETSIZE) return;
    CPU_ZERO(&set);
    CPU_SET(first, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0) return;
    confined = true;
    logical = CountLogicalProcessors();
    physical = CountPhysicalCores();
  });
  worker.join();
  ASSERT_TRUE(confined);
  EXPECT_EQ(logical, 1u);
  EXPECT_EQ(physical, 1u);
}

TEST(Processors, CacheCanPlayAnotherMachine) {
  SetCachedProcessorCounts(300, 600);
  EXPECT_EQ(GetNumberOfProcessorCores(false), 300u);
  EXPECT_EQ(GetNumberOfProcessorCores(true), 600u);
  EXPECT_EQ(GetNumberOfProcessorCores(true, false), CountLogicalProcessors());
  SetCachedProcessorCounts(0, 0);
  EXPECT_EQ(GetNumberOfProcessorCores(false), CountPhysicalCores());
}

TEST(Processors, ThreadCountsAreClampedToTheMachine) {
  SetCachedProcessorCounts(2, 4);
  EXPECT_EQ(ClampThreadCountToMachine(0), 0u);
  EXPECT_EQ(ClampThreadCountToMachine(3), 3u);
  EXPECT_EQ(ClampThreadCountToMachine(255), 4u);
  SetCachedProcessorCounts(0, 0);
}

TEST(MemoryStatus, MemoryFiguresAndClamp) {
  const std::uint64_t physical = GetPhysicalMemoryBytes();
  ASSERT_GT(physical, 0u);
  EXPECT_GT(GetProcessResidentBytes(), 0u);
  const std::int64_t physicalMB = static_cast<std::int64_t>(physical >> 20);
  EXPECT_EQ(ClampMemoryMBToMachine(-1), -1);
  EXPECT_EQ(ClampMemoryMBToMachine(1), 1);
  EXPECT_EQ(ClampMemoryMBToMachine(physicalMB * 4), physicalMB);
}

// Bytes mapped by this process now; 0 when /proc does not tell.
std::uint64_t MappedBytes() {
  std::uint64_t pages = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  const bool read = std::fscanf(statm, "%" SCNu64, &pages) == 1;
  std::fclose(statm);
  return read ? pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// In a child: under a limit of `room` bytes beyond what is mapped, the room
// left is no more than that.
[[noreturn]] void CheckRoomUnderLimit(std::uint64_t room) {
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = MappedBytes() + room;
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
  const std::uint64_t left = GetAddressSpaceLeftBytes();
  std::_Exit(left > 0 && left <= room ? 0 : 1);
}

// `ulimit -v` caps what the process may map: the room left is the limit
// less what is mapped, never more than the limit; without one, no cap.
TEST(MemoryStatus, AddressSpaceLeftUnderTheProcessLimit) {
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
  if (limit.rlim_cur == RLIM_INFINITY) {
    EXPECT_EQ(GetAddressSpaceLeftBytes(), ~std::uint64_t{0});
  }
  // The child starts afresh: this process runs worker threads.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(CheckRoomUnderLimit(256u << 20), ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

TEST(Ticks, AreMonotonic) {
  const std::uint64_t before = GetTickCount64();
  SleepMilliseconds(2);
  EXPECT_GE(GetTickCount64(), before + 2);
}

// The calling thread's own processor time: its work counts, its sleep and
// another thread's work do not (a process clock would count that work).
TEST(Ticks, ThreadCpuCountsOnlyTheCallingThreadsWork) {
  const std::uint64_t start = ThreadCpuMicroseconds();
  const std::uint64_t deadline = GetTickCount64() + 10000;
  volatile std::uint64_t sink = 0;
  while (ThreadCpuMicroseconds() < start + 5000 && GetTickCount64() < deadline) sink = sink + 1;
  EXPECT_GE(ThreadCpuMicroseconds(), start + 5000);

  const std::uint64_t beforeRest = ThreadCpuMicroseconds();
  std::thread busy([] {
    const std::uint64_t own = ThreadCpuMicroseconds();
    const std::uint64_t until = GetTickCount64() + 10000;
    volatile std::uint64_t work = 0;
    while (ThreadCpuMicroseconds() < own + 100000 && GetTickCount64() < until) work = work + 1;
  });
  SleepMilliseconds(100);
  busy.join();
  EXPECT_LT(ThreadCpuMicroseconds(), beforeRest + 50000);
}

TEST(CriticalSection, ExcludesOtherThreadsAndMayBeReentered) {
  TCriticalSection section(4000);
  long counter = 0;  // guarded by the section only
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        std::lock_guard outer(section);
        std::lock_guard inner(section);  // re-entry by the holder must not deadlock
        ++counter;
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter, 80000);
}

}  // namespace
