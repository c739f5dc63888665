// The numbers under which the progress panel lists a solve's threads: from
// the reporting slot past the deepest level's first slot, or in the order
// of arrival where slots do not tell.
#include "gui/thread_numbers.h"

#include <gtest/gtest.h>

namespace {

TEST(ThreadNumbers, BaseIsTheFirstSlotOfTheDeepestLevel) {
  struct {
    int levels, workers, branching;
    std::int32_t base;
  } const cases[] = {
      {1, 4, 4, 4}, {2, 4, 4, 4}, {3, 4, 4, 20}, {3, 4, 2, 12}, {4, 2, 2, 18}, {3, 8, 200, 520},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ThreadNumberBase(c.levels, c.workers, c.branching), c.base)
        << c.levels << " levels, " << c.workers << " workers, branching " << c.branching;
}

TEST(ThreadNumbers, OneLevelNumbersThreadsInTheOrderTheyReport) {
  TThreadNumbers numbers;
  int a = 0, b = 0, c = 0;
  EXPECT_EQ(numbers.Register(&a, 3, 4, 1).m_nNumber, 1);
  EXPECT_EQ(numbers.Register(&a, 0, 4, 1).m_nNumber, 1);
  EXPECT_EQ(numbers.Register(&b, 0, 4, 1).m_nNumber, 2);
  EXPECT_FALSE(numbers.Register(&b, 1, 4, 1).m_bSingle);
  numbers.Forget(&a);
  EXPECT_EQ(numbers.NumberOf(&a), -1);
  EXPECT_EQ(numbers.Register(&c, 2, 4, 1).m_nNumber, 2);  // the next place after the one left
}

TEST(ThreadNumbers, DeeperLevelsNumberFromTheSlotAndFollowItsChanges) {
  TThreadNumbers numbers;
  int a = 0, b = 0;
  const TThreadNumbers::TNumbered first = numbers.Register(&a, 24, 20, 3);
  EXPECT_EQ(first.m_nNumber, 5);
  EXPECT_TRUE(first.m_bSingle);
  // Another worker of the same thread reports: the thread takes its number.
  const TThreadNumbers::TNumbered moved = numbers.Register(&a, 21, 20, 3);
  EXPECT_EQ(moved.m_nNumber, 2);
  EXPECT_TRUE(moved.m_bSingle);
  EXPECT_FALSE(numbers.Register(&a, 21, 20, 3).m_bSingle);  // unchanged
  // A slot below the base keeps the number the thread has.
  EXPECT_EQ(numbers.Register(&a, 3, 20, 3).m_nNumber, 2);
  numbers.Register(&b, 3, 20, 3);
  EXPECT_EQ(numbers.Size(), 2u);
  numbers.Clear();
  EXPECT_EQ(numbers.NumberOf(&b), -1);
}

}  // namespace
