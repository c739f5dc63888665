// The start-up's thread-level rule, the total thread count of levels, and
// the thread-count text.
#include "gui/thread_levels.h"

#include <gtest/gtest.h>

#include "platform/processors.h"

namespace {

// Pins the start-up's choice of threads and levels, the total that a choice amounts to, and the
// text that shows it. The rule writes its result through two reference arguments. A refused
// machine leaves both as the caller set them, here 0 threads and 1 level.
TEST(ThreadLevels, MachineRule) {
  struct Case {
    std::uint64_t cores, logical;
    bool applies;
    std::uint64_t threads;
  };
  // The accepted rows match the whole square root of the cores, but at least 4: 24 cores give 4,
  // 63 give 7 and 64 give 8.
  const Case cases[] = {
      {1, 1, false, 0},  {4, 8, false, 0},  {6, 11, false, 0}, {6, 12, true, 4},   {5, 16, false, 0},
      {7, 14, true, 4},  {8, 8, true, 4},   {8, 16, true, 4},  {16, 32, true, 4},  {24, 48, true, 4},
      {25, 25, true, 5}, {36, 72, true, 6}, {63, 63, true, 7}, {64, 128, true, 8}, {100, 100, true, 10},
  };
  for (const Case& c : cases) {
    std::uint64_t threads = 0;
    std::uint8_t levels = 1;
    EXPECT_EQ(ApplyMachineThreadRule(c.cores, c.logical, threads, levels), c.applies) << c.cores << "/" << c.logical;
    EXPECT_EQ(threads, c.threads) << c.cores;
    EXPECT_EQ(levels, c.applies ? 2 : 1) << c.cores;
  }
  // The rule ignores what the settings said: 0 levels become 2.
  std::uint64_t threads = 8;
  std::uint8_t levels = 0;
  EXPECT_TRUE(ApplyMachineThreadRule(8, 16, threads, levels));
  EXPECT_EQ(levels, 2);
  EXPECT_EQ(threads, 4u);
}

// Threads are raised to the power of the levels and cut at the cores: 3^2 = 9 becomes 8. A first
// level of 12 is kept whole, and 0 levels count as one.
TEST(ThreadLevels, TotalThreadCountOnEightCores) {
  SetCachedProcessorCounts(8, 16);
  EXPECT_EQ(TotalThreadCount(3, 2), 8u);
  EXPECT_EQ(TotalThreadCount(2, 2), 4u);
  EXPECT_EQ(TotalThreadCount(2, 1), 2u);
  EXPECT_EQ(TotalThreadCount(2, 0), 2u);
  EXPECT_EQ(TotalThreadCount(12, 3), 12u);
  EXPECT_EQ(TotalThreadCount(2, 3), 8u);
  SetCachedProcessorCounts(0, 0);
}

// The number is padded to two places, and the level follows it only from 2 up. Modes 5 and 6 read
// as 1 and 2.
TEST(ThreadLevels, ThreadCountText) {
  EXPECT_EQ(FormatThreadCountText(0, 4, 2), " 4^2thrd(s)");
  EXPECT_EQ(FormatThreadCountText(0, 12, 1), "12thrd(s)");
  EXPECT_EQ(FormatThreadCountText(1, 3, 1), "SnglSolution, 3thrd(s)");
  EXPECT_EQ(FormatThreadCountText(5, 3, 0), "SnglSolution, 3thrd(s)");
  EXPECT_EQ(FormatThreadCountText(2, 16, 2), "AllSolutions,16^2thrd(s)");
  EXPECT_EQ(FormatThreadCountText(6, 1, 1), "AllSolutions, 1thrd(s)");
  EXPECT_EQ(FormatThreadCountText(3, 1, 1), " 1thrd(s)");
}

}  // namespace
