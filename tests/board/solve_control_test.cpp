// The control block's targets are checked: a number that is no slot id is
// refused and leaves the state as it was; it is never wrapped onto another
// slot or onto every thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "board/solve_control.h"

namespace {

TEST(SolveControl, RefusesATargetThatIsNoSlotId) {
  // 65535 would wrap to every thread, 32768 to a negative slot.
  for (const std::int32_t bad : {-2, MAX_SLOT_ID + 1, 65535, std::numeric_limits<std::int32_t>::min()}) {
    TSolveControl control;
    control.ForceState(TSolveState::Pause, 4);
    EXPECT_FALSE(control.SetState(TSolveState::Run, bad)) << bad;
    EXPECT_FALSE(control.SetStateIfHigher(TSolveState::Stop, bad)) << bad;
    EXPECT_FALSE(control.PostRequest(bad, 3, REQUEST_REORDER_NONE, REQUEST_JUMP_STAY, TMove{})) << bad;
    EXPECT_EQ(control.State(), TSolveState::Pause) << bad;
    EXPECT_EQ(control.Target(), 4) << bad;
    EXPECT_EQ(control.RequestPlies(), 0) << bad;
    EXPECT_TRUE(control.IsUnlocked()) << bad;
  }
}

TEST(SolveControl, AcceptsEveryThreadAndTheSlotIdsAtTheEdges) {
  TSolveControl control;
  EXPECT_TRUE(control.SetState(TSolveState::Pause, MAX_SLOT_ID));
  EXPECT_EQ(control.Target(), MAX_SLOT_ID);
  EXPECT_EQ(control.StateFor(MAX_SLOT_ID), TSolveState::Pause);
  EXPECT_EQ(control.StateFor(0), TSolveState::Run);
  EXPECT_TRUE(control.PostRequest(0, 3, REQUEST_REORDER_NONE, REQUEST_JUMP_STAY, TMove{}));
  EXPECT_EQ(control.Target(), 0);
  EXPECT_EQ(control.RequestPlies(), 3);
  EXPECT_TRUE(control.SetStateIfHigher(TSolveState::Stop, TARGET_ALL_THREADS));
  EXPECT_TRUE(control.IsStoppedForAll());
}

TEST(SolveControl, SlotIdRange) {
  EXPECT_TRUE(IsSlotId(0));
  EXPECT_TRUE(IsSlotId(MAX_SLOT_ID));
  EXPECT_FALSE(IsSlotId(TARGET_ALL_THREADS));
  EXPECT_FALSE(IsSlotId(std::int64_t{MAX_SLOT_ID} + 1));
  EXPECT_TRUE(IsControlTarget(TARGET_ALL_THREADS));
  EXPECT_FALSE(IsControlTarget(-2));
}

}  // namespace
