// Priority classes and nice values, processor affinity masks, and the
// single-instance lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/process_affinity.h"
#include "platform/process_priority.h"
#include "platform/single_instance.h"

namespace {

TEST(ProcessPriority, ClassesMapToNiceValuesAndBack) {
  struct Case {
    std::uint32_t priorityClass;
    int nice;
  };
  const Case cases[] = {
      {IDLE_PRIORITY_CLASS, 19},         {BELOW_NORMAL_PRIORITY_CLASS, 10}, {NORMAL_PRIORITY_CLASS, 0},
      {ABOVE_NORMAL_PRIORITY_CLASS, -5}, {HIGH_PRIORITY_CLASS, -10},        {REALTIME_PRIORITY_CLASS, -15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NiceOfPriorityClass(c.priorityClass), c.nice);
    EXPECT_EQ(PriorityClassOfNice(c.nice), c.priorityClass);
  }
  EXPECT_EQ(NiceOfPriorityClass(0x1234), 0);
  EXPECT_EQ(PriorityClassOfNice(5), BELOW_NORMAL_PRIORITY_CLASS);
  EXPECT_EQ(PriorityClassOfNice(-20), REALTIME_PRIORITY_CLASS);
}

// Lowering the priority needs no privilege; it is done in a child process
// so that the test runner keeps its own priority.
TEST(ProcessPriority, LoweringAppliesToTheProcess) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const bool set = SetProcessPriorityClass(IDLE_PRIORITY_CLASS);
    _exit(set && GetProcessPriorityClass() == IDLE_PRIORITY_CLASS ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(ProcessAffinity, MasksAreReadAndAnEmptyMaskIsRefused) {
  std::uint64_t process = 0, system = 0;
  ASSERT_TRUE(GetProcessAffinityMasks(process, system));
  EXPECT_NE(process, 0u);
  EXPECT_EQ(process & ~system, 0u);  // every usable processor is online
  EXPECT_FALSE(SetProcessAffinityMask(0));
  EXPECT_TRUE(SetProcessAffinityMask(process));  // setting the same mask works
  std::uint64_t after = 0;
  ASSERT_TRUE(GetProcessAffinityMasks(after, system));
  EXPECT_EQ(after, process);
}

TEST(SingleInstance, TheLockHoldsAgainstEveryOtherOpenerUntilReleased) {
  const std::string name = "tessarine-test-" + std::to_string(getpid());
  const std::string path = SingleInstanceLockPath(name);
  ASSERT_TRUE(AcquireSingleInstanceLock(name));
  EXPECT_TRUE(AcquireSingleInstanceLock(name));  // the same process answers as before
  // Another process opens the file anew: its lock is refused.
  const int other = open(path.c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
  ReleaseSingleInstanceLock();
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  // Now this process is the second one.
  EXPECT_FALSE(AcquireSingleInstanceLock(name));
  ReleaseSingleInstanceLock();
  close(other);
  unlink(path.c_str());
}

}  // namespace
