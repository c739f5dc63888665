// Whether a recorded process still runs, and which executable it runs.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/process_status.h"

namespace {

TEST(ProcessStatus, ThisProcessRunsItsOwnExecutable) {
  const std::string self = CurrentProcessImagePath();
  ASSERT_FALSE(self.empty());
  EXPECT_EQ(GetCurrentProcessId(), getpid());
  EXPECT_TRUE(IsProcessRunning(getpid()));
  EXPECT_EQ(ProcessImagePath(getpid()), self);
  EXPECT_TRUE(IsProcessRunningImage(getpid(), self));
  EXPECT_FALSE(IsProcessRunningImage(getpid(), self + "x"));
  EXPECT_FALSE(IsProcessRunningImage(getpid(), ""));
}

TEST(ProcessStatus, NoProcessForImpossibleIds) {
  // To kill(), 0 and negative ids mean process groups, so they must not pass for a running
  // process; the last id lies above the Linux pid limit.
  for (const std::int64_t id : {std::int64_t{0}, std::int64_t{-5}, std::int64_t{999999999}}) {
    EXPECT_FALSE(IsProcessRunning(id)) << id;
    EXPECT_TRUE(ProcessImagePath(id).empty()) << id;
  }
}

TEST(ProcessStatus, AChildRunsUntilItEndsAndItsZombieCountsAsEnded) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child inherits both ends; with its own write end open, read would never report end of
    // file and the child would not end.
    close(fds[1]);
    char byte;
    // Ends when the parent closes its end.
    while (read(fds[0], &byte, 1) > 0) {
    }
    _exit(0);
  }
  close(fds[0]);
  EXPECT_TRUE(IsProcessRunning(child));
  EXPECT_TRUE(IsProcessRunningImage(child, CurrentProcessImagePath()));
  close(fds[1]);
  // Not reaped yet: a zombie until waitpid.
  for (int i = 0; i < 500 && IsProcessRunning(child); ++i) usleep(2000);
  // The loop above gives up after 500 polls of 2 ms, about a second. The zombie still occupies its
  // id, so the id's existence alone does not prove a running process.
  EXPECT_FALSE(IsProcessRunning(child));
  EXPECT_TRUE(ProcessImagePath(child).empty());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_FALSE(IsProcessRunning(child));
}

}  // namespace
