// Found key moves and their stop rules, the start board built for a thread
// count, the heuristics probe, and the collection's position look-ups.

#include "problem/problem_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board/search_context.h"
#include "move_test_helpers.h"
#include "platform/processors.h"
#include "problem/fen.h"
#include "problem/problem_file.h"
#include "problem/run_options.h"
#include "register/hint_move_queue.h"

namespace {

using movetest::Sq;
TMove M(const char* from, const char* to, int promotion = 0) { return MakeMove(Sq(from), Sq(to), promotion); }

TEST(HintMoveQueue, RefusesMovesBeyondItsCapacity) {
  THintMoveQueue queue;
  // The squares stay within 0 to 63, and the two are never equal, since i = 63 - i has no whole
  // solution. Every entry is thus a move between different squares.
  for (int i = 0; i < HINT_MOVE_QUEUE_CAPACITY; ++i) EXPECT_TRUE(PublishHintMove(queue, MakeMove(i % 64, 63 - i % 64)));
  EXPECT_FALSE(PublishHintMove(queue, M("a1", "b1")));
  // The refused move must not raise the counter, or a reader would go past the last slot.
  EXPECT_EQ(queue.m_ucReadyCount.load(), HINT_MOVE_QUEUE_CAPACITY);
}

// Pretends a machine with 6 physical cores and 12 logical processors, so the expected thread
// counts do not depend on the real one. TearDown resets the counts to keep them out of other
// tests.
class SetThreadCountTest : public ::testing::Test {
 protected:
  void SetUp() override { SetCachedProcessorCounts(6, 12); }
  void TearDown() override { SetCachedProcessorCounts(0, 0); }

  static void PutKings(TChessProblem& problem) {
    problem.m_pStartBoard->m_ucSquares[Sq("e1")] = WHITE_KING;
    problem.m_pStartBoard->m_ucSquares[Sq("e8")] = BLACK_KING;
  }
};

TEST_F(SetThreadCountTest, ThreadsOptionOneGivesAPlainBoard) {
  TChessProblem problem;
  PutKings(problem);
  problem.m_nThreadsOption = 1;
  problem.m_nModeBits = MODE_KEY_MOVE;
  SetThreadCount(&problem, 0);
  EXPECT_EQ(problem.m_nThreads, 1);
  EXPECT_EQ(problem.m_nThreadsAvailable, 1);
  // One thread needs no root board: the problem keeps a plain start board, and the mode bits do
  // not gain MODE_THREADS.
  EXPECT_EQ(GetRootBoard(&problem), nullptr);
  EXPECT_EQ(problem.m_pCurrentBoard, problem.m_pStartBoard);
  EXPECT_EQ(problem.m_pStartBoard->m_pProblem, &problem);
  EXPECT_EQ(problem.m_nModeBits, MODE_KEY_MOVE);
  EXPECT_EQ(problem.m_pStartBoard->m_ucSquares[Sq("e1")], WHITE_KING);
  EXPECT_EQ(GetPreviousThreadCount(&problem), 0);
}

TEST_F(SetThreadCountTest, PhysicalCoresDecideWithoutOptionOrPreference) {
  TChessProblem problem;
  PutKings(problem);
  // A preferred count of 1 wins over the six cores and gives a plain board, so the next call has
  // to change the kind of board.
  SetThreadCount(&problem, 1);
  ASSERT_EQ(GetRootBoard(&problem), nullptr);
  // The plies are set on the problem only. Finding 7 on the board after the next call shows that
  // the new board takes them from there.
  problem.m_nPlies = 7;
  SetThreadCount(&problem, 0);
  EXPECT_EQ(problem.m_nThreads, 6);
  const TRootBoard* root = GetRootBoard(&problem);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->m_usThreadCount, 6);
  EXPECT_EQ(problem.m_nModeBits & MODE_THREADS, MODE_THREADS);
  EXPECT_EQ(problem.m_pStartBoard->m_usPliesLeft, 7);
  EXPECT_EQ(problem.m_pStartBoard->m_usRootPlies, 7);
  EXPECT_EQ(problem.m_pStartBoard->m_ucSquares[Sq("e8")], BLACK_KING);
  // The search line must start at the new start board, not at the one it replaced.
  EXPECT_EQ(problem.m_pStartBoard->m_pSearchContext->m_State->m_Line.m_pRootNode, problem.m_pStartBoard);
  // The same count again changes nothing; a preferred count is taken.
  const TChessboard* board = problem.m_pStartBoard;
  SetThreadCount(&problem, 0);
  // An equal address shows that the board was not rebuilt, so a repeated call keeps its state.
  EXPECT_EQ(problem.m_pStartBoard, board);
  SetThreadCount(&problem, 3);
  EXPECT_EQ(problem.m_nThreads, 3);
  ASSERT_NE(GetRootBoard(&problem), nullptr);
  EXPECT_EQ(GetRootBoard(&problem)->m_usThreadCount, 3);
  // The kings were placed once at the start and have to survive each change of board.
  EXPECT_EQ(problem.m_pStartBoard->m_ucSquares[Sq("e1")], WHITE_KING);
}

class CollectionLookups : public ::testing::Test {
 protected:
  // The collection is global, so it is emptied after each test, under the lock that also guards
  // the inserts.
  void TearDown() override {
    std::lock_guard lock(g_ProblemFileLock);
    g_ProblemFile.DeleteAllProblems();
  }

  static void Add(std::int32_t id, const char* fen, std::uint16_t moves, const char* description) {
    auto* problem = new TChessProblem;
    problem->m_nId = id;
    bool castling = false, enPassant = false;
    EXPECT_TRUE(ParseFen(problem->m_pStartBoard, fen, castling, enPassant));
    SetDirectMateMoves(problem, moves);
    problem->m_wsDescription = description;
    // The lock is taken only for the insert, because until then no one else can see the new
    // problem. Nothing here deletes it afterwards; TearDown empties the collection.
    std::lock_guard lock(g_ProblemFileLock);
    g_ProblemFile.InsertProblem(problem);
  }
};

TEST_F(CollectionLookups, SamePositionElsewhereInTheFile) {
  // Problems 7 and 12 share a placement but differ in moves and description, so only the placement
  // decides whether two are the same.
  Add(7, "4k3/8/8/8/8/8/8/R3K3", 2, "Loyd");
  Add(3, "4k3/8/8/8/8/8/8/4K2R", 3, "Other");
  Add(12, "4k3/8/8/8/8/8/8/R3K3", 5, "Copy of Loyd");
  EXPECT_EQ(FindSamePositionProblem(12), "7. #2 Loyd");
  EXPECT_EQ(FindSamePositionProblem(7), "12. #5 Copy of Loyd");
  // An empty text stands both for a position found nowhere else and for an unknown number such as
  // 99.
  EXPECT_EQ(FindSamePositionProblem(3), "");
  EXPECT_EQ(FindSamePositionProblem(99), "");

  const TPositionIndex index = BuildPositionIndex();
  // Three problems give two entries, because 7 and 12 have the same key. The entry that remains is
  // 12.
  EXPECT_EQ(index.size(), 2u);
  EXPECT_GE(index.bucket_count(), 16u);
  EXPECT_EQ(index.at("4k3/8/8/8/8/8/8/R3K3")->m_nId, 12);
  EXPECT_EQ(index.at("4k3/8/8/8/8/8/8/4K2R")->m_nId, 3);
}

TEST(ProblemAccessors, TextsAndFields) {
  EXPECT_EQ(FormatInt(-12), "-12");
  EXPECT_EQ(FormatInt(0), "0");
  TChessProblem problem;
  problem.m_nRunOptions = RO_SAFEMODE;
  problem.m_wsDescription = "x";
  EXPECT_EQ(GetRunOptions(&problem), RO_SAFEMODE);
  EXPECT_EQ(GetStartBoard(&problem), problem.m_pStartBoard);
  EXPECT_EQ(GetDescription(&problem), "x");
}

}  // namespace
