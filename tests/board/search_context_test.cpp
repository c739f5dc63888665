/*
 * Checks the search context that hangs on a board: which slot a child node gets, what a new
 * context contains, and what a copy of the board takes along. Pointers inside a context lead back
 * to its owner, so CopyChessboard has to build a separate context and redirect them. The tests
 * also cover handing out move indices to several threads and the typed records kept in the state's
 * layer slots.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "board/chessboard.h"
#include "board/layer_state_slot.h"
#include "board/search_context.h"
#include "board/search_state_lists.h"
#include "board/shared_move_list.h"

namespace {
// Frees the context at scope end, also when an ASSERT leaves the test early.
struct BoardWithContext {
  TChessboard board{true};
  ~BoardWithContext() { FreeSearchContext(&board); }
};
}  // namespace

TEST(SearchContext, ChildSlotRule) {
  BoardWithContext owner;
  TSearchContext* ctx = owner.board.m_pSearchContext;
  EXPECT_EQ(ctx->ChildSlot(7), &ctx->m_pNodeStack[7]);
  // The overflow board replaces the stack entry for this one index; index 4 still goes to the
  // stack.
  ctx->m_State->m_Line.m_usOverflowSlot = 3;
  EXPECT_EQ(ctx->ChildSlot(3), &ctx->m_pOverflowBoards[3]);
  EXPECT_EQ(ctx->ChildSlot(4), &ctx->m_pNodeStack[4]);
}

TEST(SearchContext, NewContextIsOwnedAndInitialised) {
  BoardWithContext owner;
  const auto& p = owner.board.m_pSearchContext->m_State.m_Plain;
  EXPECT_EQ(p.m_Line.m_pOwnerNode, &owner.board);
  EXPECT_EQ(p.m_Line.m_pRootNode, &owner.board);
  EXPECT_EQ(p.m_Line.m_usOverflowSlot, OVERFLOW_NOT_IN_USE);
  EXPECT_EQ(p.m_HeuristicLine.m_QueenLine.m_cZugzwangQueenSquare, -1);
  EXPECT_EQ(p.m_Line.m_ucPlyMoveIndex[10], 0xFF);
}

TEST(SearchContext, FindMultithreadingLevelTakesNearestAbove) {
  TSearchState state;
  InitSearchState(state);
  // Made-up addresses serve as marks and are compared, not followed; they are cleared from the
  // lists before the lists are deleted.
  auto* nine = reinterpret_cast<TMultithreadingLevel*>(0x9);
  auto* fifteen = reinterpret_cast<TMultithreadingLevel*>(0xF);
  state.m_pLists->m_MultithreadingLevels[9] = nine;
  state.m_pLists->m_MultithreadingLevels[15] = fifteen;
  // The lookup is strictly above the given level: 9 skips its own entry and finds 15, and 15 finds
  // nothing.
  EXPECT_EQ(FindMultithreadingLevel(state, 9), fifteen);
  EXPECT_EQ(FindMultithreadingLevel(state, 8), nine);
  EXPECT_EQ(FindMultithreadingLevel(state, 15), nullptr);
  state.m_pLists->m_MultithreadingLevels.clear();
  // A state outside a context owns its lists itself.
  delete state.m_pLists;
}

TEST(SearchContext, TakeNextMoveIndexHandsOutEachIndexOnce) {
  TSharedMoveList list;
  list.m_ucCount = 3;
  EXPECT_EQ(TakeNextMoveIndex(list), 0);
  EXPECT_EQ(TakeNextMoveIndex(list), 1);
  EXPECT_EQ(TakeNextMoveIndex(list), 2);
  EXPECT_EQ(TakeNextMoveIndex(list), 3);
  EXPECT_EQ(TakeNextMoveIndex(list), 3);

  TSharedMoveList shared;
  shared.m_ucCount = 200;
  std::vector<int> seen(200, 0);
  std::vector<std::thread> workers;
  std::mutex seenMutex;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([&] {
      // A spent list keeps returning its count, so 200 ends the loop in each of the four threads.
      // An index that went on rising would wrap after 255 and hand out moves again. The mutex
      // guards the test's tally, not the list.
      for (std::uint8_t i; (i = TakeNextMoveIndex(shared)) < 200;) {
        std::lock_guard lock(seenMutex);
        ++seen[i];
      }
    });
  for (auto& w : workers) w.join();
  for (int count : seen) EXPECT_EQ(count, 1);
}

TEST(SearchContext, CloneIsIndependentOfSource) {
  // On the heap so that it can be deleted while the copy lives; the reads after the delete would
  // touch freed memory if the copy still shared that data.
  auto* source = new BoardWithContext;
  source->board.m_pSearchContext->m_State.m_pLists->m_pOptionalVectorA =
      std::make_unique<std::vector<std::uint32_t>>(3, 7u);
  source->board.m_pSearchContext->m_pNodeStack[5].m_usPliesLeft = 5;
  TChessboard copy;
  CopyChessboard(&copy, &source->board);
  ASSERT_NE(copy.m_pSearchContext, source->board.m_pSearchContext);
  // Each node carries its own pointer to the context, so the copy must redirect the whole stack.
  for (int i = 0; i < NODE_STACK_SIZE; ++i)
    ASSERT_EQ(copy.m_pSearchContext->m_pNodeStack[i].m_pSearchContext, copy.m_pSearchContext);
  EXPECT_EQ(copy.m_pSearchContext->m_State->m_Line.m_pOwnerNode, &copy);
  EXPECT_EQ(copy.m_pSearchContext->m_State->m_Line.m_pRootNode, &copy);
  delete source;  // frees the source context
  EXPECT_EQ(copy.m_pSearchContext->m_pNodeStack[5].m_usPliesLeft, 5);
  ASSERT_TRUE(copy.m_pSearchContext->m_State.m_pLists->m_pOptionalVectorA);
  EXPECT_EQ(copy.m_pSearchContext->m_State.m_pLists->m_pOptionalVectorA->at(2), 7u);
  FreeSearchContext(&copy);
}

// Records of the layers above the kernel, as their owners would define
// them: each exactly as large as its slot.
struct THeuristicsOwnerRecord {
  std::uint32_t m_uWord;
  std::uint8_t m_ucRest[HEURISTICS_SLOT_BYTES - sizeof(std::uint32_t)];
};
struct TForcedMateOwnerRecord {
  std::uint8_t m_ucLevel;
};
static_assert(kFitsLayerStateSlot<THeuristicsOwnerRecord, THeuristicsSlot>);
static_assert(kFitsLayerStateSlot<TForcedMateOwnerRecord, TForcedMateSlot>);
// A record of another size fits no slot: its slot must grow with it.
static_assert(!kFitsLayerStateSlot<TForcedMateOwnerRecord, THeuristicsSlot>);

TEST(SearchContext, LayerRecordsStartZeroedAndTravelWithClones) {
  BoardWithContext owner;
  TSearchStatePlain& state = owner.board.m_pSearchContext->m_State.m_Plain;
  TForcedMateOwnerRecord& record = LayerRecord<TForcedMateOwnerRecord>(state.m_LayerSlots.m_ForcedMate);
  THeuristicsOwnerRecord& heuristics = LayerRecord<THeuristicsOwnerRecord>(state.m_LayerSlots.m_Heuristics);
  EXPECT_EQ(record.m_ucLevel, 0);
  EXPECT_EQ(heuristics.m_uWord, 0u);
  record.m_ucLevel = 5;
  heuristics.m_uWord = 0x77;
  // The last byte shows that the copy covers the whole slot, not just its first word.
  heuristics.m_ucRest[sizeof heuristics.m_ucRest - 1] = 9;
  TChessboard copy;
  CopyChessboard(&copy, &owner.board);
  const TSearchStatePlain& cloned = copy.m_pSearchContext->m_State.m_Plain;
  EXPECT_EQ(LayerRecord<TForcedMateOwnerRecord>(cloned.m_LayerSlots.m_ForcedMate).m_ucLevel, 5);
  const THeuristicsOwnerRecord& copied = LayerRecord<THeuristicsOwnerRecord>(cloned.m_LayerSlots.m_Heuristics);
  EXPECT_EQ(copied.m_uWord, 0x77u);
  EXPECT_EQ(copied.m_ucRest[sizeof copied.m_ucRest - 1], 9);
  // The clone's records are its own.
  record.m_ucLevel = 1;
  EXPECT_EQ(LayerRecord<TForcedMateOwnerRecord>(cloned.m_LayerSlots.m_ForcedMate).m_ucLevel, 5);
  FreeSearchContext(&copy);
}
