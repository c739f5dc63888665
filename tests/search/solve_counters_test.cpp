// The solve's count of visited positions: a worker's visits reach it in
// whole batches while the worker runs and all of them once its batch ends,
// from any number of threads at once; outside a worker every visit counts
// at once; a quicker-mate probe's positions never reach it.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "board/search_context.h"
#include "board/solve_control.h"
#include "move_test_helpers.h"
#include "search/solve_counters.h"

namespace {

using movetest::TRootBoard;

constexpr const char* kPosition = "k7/8/8/8/8/8/8/K7 w";

void Visit(const TChessboard* b, std::uint32_t times) {
  for (std::uint32_t i = 0; i < times; ++i) CountVisitedPosition(b);
}

TEST(SolvePositionCount, AWorkerHandsItsVisitsOverInWholeBatchesAndTheRestAtItsEnd) {
  TSolveControl control;
  TRootBoard root(kPosition);
  ASSERT_TRUE(root.IsSetUp());
  AttachSolveControl(root.get(), &control);
  constexpr std::uint32_t kVisits = 2 * kPositionBatchSize + 7;
  {
    const TPositionBatch batch(root->m_pSearchContext);
    Visit(root.get(), kVisits);
    EXPECT_EQ(control.m_nNodeCount.load(), 2 * kPositionBatchSize);
    EXPECT_EQ(root->m_pSearchContext->m_State->m_Counters.m_ullOwnPositionCount, kVisits);
  }
  EXPECT_EQ(control.m_nNodeCount.load(), kVisits);
  // Outside a worker each visit counts at once.
  Visit(root.get(), 3);
  EXPECT_EQ(control.m_nNodeCount.load(), kVisits + 3);
  EXPECT_EQ(root->m_pSearchContext->m_uUnflushedPositions, 0u);
}

TEST(SolvePositionCount, AFlushHandsOverWhatTheWorkerHoldsAndTheWorkerGoesOnBatching) {
  TSolveControl control;
  TRootBoard root(kPosition);
  ASSERT_TRUE(root.IsSetUp());
  AttachSolveControl(root.get(), &control);
  const TPositionBatch batch(root->m_pSearchContext);
  Visit(root.get(), 5);
  EXPECT_EQ(control.m_nNodeCount.load(), 0u);
  batch.Flush();
  EXPECT_EQ(control.m_nNodeCount.load(), 5u);
  Visit(root.get(), 5);
  EXPECT_EQ(control.m_nNodeCount.load(), 5u);
}

TEST(SolvePositionCount, AProbesPositionsStayOutOfTheSharedCountInAndOutOfAWorker) {
  for (const bool worker : {false, true}) {
    TSolveControl control;
    TRootBoard root(kPosition);
    ASSERT_TRUE(root.IsSetUp());
    AttachSolveControl(root.get(), &control);
    {
      const auto batch = worker ? std::make_unique<TPositionBatch>(root->m_pSearchContext) : nullptr;
      root->m_pSearchContext->m_State->m_Counters.m_ucQuickerMateNesting = 1;
      Visit(root.get(), kPositionBatchSize + 1);
      root->m_pSearchContext->m_State->m_Counters.m_ucQuickerMateNesting = 0;
      Visit(root.get(), 2);
    }
    EXPECT_EQ(control.m_nNodeCount.load(), 2u) << (worker ? "worker" : "outside a worker");
  }
}

TEST(SolvePositionCount, ManyWorkersAtOnceLoseNoVisit) {
  constexpr int kWorkers = 8;
  constexpr std::uint32_t kVisits = 10 * kPositionBatchSize + 321;
  TSolveControl control;
  std::vector<std::unique_ptr<TRootBoard>> boards;
  for (int i = 0; i < kWorkers; ++i) {
    boards.push_back(std::make_unique<TRootBoard>(kPosition));
    ASSERT_TRUE(boards.back()->IsSetUp());
    AttachSolveControl(boards.back()->get(), &control);
  }
  std::vector<std::thread> threads;
  for (int i = 0; i < kWorkers; ++i)
    threads.emplace_back([&, i] {
      TChessboard* b = boards[static_cast<std::size_t>(i)]->get();
      const TPositionBatch batch(b->m_pSearchContext);
      // Half the workers hand over between pieces of their work as well.
      for (int piece = 0; piece < 4; ++piece) {
        Visit(b, kVisits / 4);
        if (i % 2 == 0) batch.Flush();
      }
      Visit(b, kVisits % 4);
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(control.m_nNodeCount.load(), std::uint64_t{kWorkers} * kVisits);
}

}  // namespace
