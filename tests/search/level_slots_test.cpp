/*
 * Checks the slot base computed from the workers per level, the plies below the root and the
 * thread's slot id.
 */
#include <gtest/gtest.h>

#include "board/chessboard.h"
#include "board/search_context.h"
#include "search/level_slots.h"

namespace {

struct BoardWithContext {
  TChessboard board{true};
  ~BoardWithContext() { FreeSearchContext(&board); }
};

}  // namespace

TEST(LevelSlots, LevelSlotBase) {
  BoardWithContext owner;
  TChessboard& b = owner.board;
  b.m_pSearchContext->m_State->m_Thread.m_ucWorkersPerLevel = 4;
  b.m_usRootPlies = 9;
  b.m_usPliesLeft = 7;  // n = 1
  b.m_pSearchContext->m_State->m_Thread.m_shSlotId = 2;
  EXPECT_EQ(ComputeLevelSlotBase(&b), 4 + 4 * 2);
  b.m_usPliesLeft = 5;  // n = 2
  b.m_pSearchContext->m_State->m_Thread.m_shSlotId = 6;
  // Here n is (9 - 5) / 2 = 2; slot 6 counts from 4, giving 20 + 8 = 28.
  EXPECT_EQ(ComputeLevelSlotBase(&b), 20 + 4 * (6 - 4));
}
