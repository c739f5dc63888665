// Threads that park between short tasks.

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/parked_threads.h"
#include "platform/rw_spin_lock.h"
#include "platform/thread_priority.h"

namespace {

constexpr std::size_t kStack = std::size_t{1} << 20;

struct TRecord {
  std::atomic<bool> m_bGo{true};
  std::atomic<bool> m_bEnded{false};
  pthread_t m_Thread{};
  std::uint32_t m_uReaderSlot = 0;
  std::size_t m_uStackSize = 0;
  int m_iNice = 0;
};

int NiceOfThisThread() { return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))); }

void Work(void* raw) {
  auto* r = static_cast<TRecord*>(raw);
  while (!r->m_bGo.load()) std::this_thread::yield();
  r->m_Thread = pthread_self();
  r->m_uReaderSlot = ReaderSlotOfThisThread();
  r->m_iNice = NiceOfThisThread();
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    pthread_attr_getstacksize(&attributes, &r->m_uStackSize);
    pthread_attr_destroy(&attributes);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  r->m_bEnded.store(true);
}

TEST(PooledTask, CloseWaitsForTheTaskAndTheNextTaskRunsOnTheParkedThread) {
  TRecord first;
  TPooledTask task;
  ASSERT_TRUE(task.Start(Work, &first, kStack));
  EXPECT_FALSE(task.Start(Work, &first, kStack));  // one task a handle
  task.Close();
  EXPECT_TRUE(first.m_bEnded.load());
  EXPECT_FALSE(task.IsOpen());

  // Only threads with too small a stack may be parked besides: the thread
  // of the first task is the one a task of its size takes back.
  const std::size_t parked = ParkedThreadCount();
  ASSERT_GE(parked, 1u);
  TRecord second;
  second.m_bGo = false;
  ASSERT_TRUE(task.Start(Work, &second, kStack));
  EXPECT_EQ(ParkedThreadCount(), parked - 1);  // taken, not created
  second.m_bGo = true;
  task.Close();
  EXPECT_TRUE(pthread_equal(first.m_Thread, second.m_Thread));
}

TEST(PooledTask, EveryTaskGetsAtLeastTheStackItAsks) {
  TPooledTask task;
  for (const std::size_t stack : {kStack, 8 * kStack, kStack, 3 * kStack}) {
    TRecord record;
    ASSERT_TRUE(task.Start(Work, &record, stack));
    task.Close();
    EXPECT_GE(record.m_uStackSize, stack);
  }
}

TEST(PooledTask, ThreadsBeyondTheParkedMostEndWithTheirTask) {
  const std::size_t count = MaxParkedThreads() + 4;
  std::vector<TRecord> records(count);
  std::vector<std::unique_ptr<TPooledTask>> tasks;
  for (TRecord& r : records) {
    r.m_bGo = false;
    tasks.push_back(std::make_unique<TPooledTask>());
    ASSERT_TRUE(tasks.back()->Start(Work, &r, kStack));
  }
  for (TRecord& r : records) r.m_bGo = true;
  for (auto& t : tasks) t->Close();
  for (const TRecord& r : records) EXPECT_TRUE(r.m_bEnded.load());
  EXPECT_EQ(ParkedThreadCount(), MaxParkedThreads());
}

// A task runs at the priority of the thread that started it, as on a
// thread of its own: a thread parked after a lowered caller's task does not
// serve a caller of normal priority.
TEST(PooledTask, ATaskRunsAtItsCallersPriority) {
  TRecord lowered;
  int loweredNice = 0;
  std::thread([&] {
    ASSERT_TRUE(SetCurrentThreadPriority(-1));
    loweredNice = NiceOfThisThread();
    TPooledTask task;
    ASSERT_TRUE(task.Start(Work, &lowered, kStack));
    task.Close();
  }).join();
  EXPECT_EQ(lowered.m_iNice, loweredNice);

  TRecord normal;
  TPooledTask task;
  ASSERT_TRUE(task.Start(Work, &normal, kStack));
  task.Close();
  EXPECT_EQ(normal.m_iNice, NiceOfThisThread());
  EXPECT_NE(normal.m_iNice, loweredNice);
}

TEST(PooledTask, AParkedThreadGivesItsReaderCounterBack) {
  TRecord record;
  TPooledTask task;
  ASSERT_TRUE(task.Start(Work, &record, kStack));
  task.Close();
  // The lowest counter no live thread holds: the parked thread's again.
  std::uint32_t fresh = 0;
  std::thread([&fresh] { fresh = ReaderSlotOfThisThread(); }).join();
  EXPECT_EQ(fresh, record.m_uReaderSlot);
}

}  // namespace
