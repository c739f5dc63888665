// The claims of the workers on one root move: a move another worker
// searches now goes to the end of the list once, every move is still
// walked exactly once, the claims of different nodes, of other heuristics
// and of released moves do not hold a walk back, and nodes of a serial solve or too near the
// leaves claim nothing.

#include "search/reply_claims.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/search_context.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"

namespace {

constexpr const char* kFen = "8/8/8/3k4/8/8/3K4/R6R w";
constexpr const char* kOtherFen = "8/8/8/4k3/8/8/3K4/R6R w";
constexpr int kRootPlies = 11;

// A threaded problem with the claim table of one root move, and the
// boards of two workers on it.
class TTwoWorkers {
 public:
  TTwoWorkers() {
    MakeStartBoard(&m_Problem, 2, 8);
    GetRootBoard(&m_Problem)->m_vecReplyClaims.push_back(std::make_unique<TReplyClaimTable>());
  }

  // Worker w's node on fen, plies left, its line on root move slot.
  TChessboard* Node(int w, const char* fen, int plies, std::uint8_t slot = 1) {
    movetest::TRootBoard& board = m_Boards[w];
    EXPECT_TRUE(board.Set(fen, plies));
    board->m_usRootPlies = kRootPlies;
    board->m_pProblem = &m_Problem;
    TThreadControl& thread = StateOf(board.get()).m_Thread;
    thread.m_shSlotId = static_cast<std::int16_t>(w);
    thread.m_ucRootMoveSlot = slot;
    return board.get();
  }
  void SetGoal(std::uint8_t goal) { m_Problem.m_nModeBits = static_cast<std::uint8_t>(goal | MODE_THREADS); }

 private:
  TChessProblem m_Problem;
  movetest::TRootBoard m_Boards[2];
};

std::vector<TMove> Moves(std::initializer_list<const char*> texts) {
  std::vector<TMove> moves;
  for (const char* t : texts) moves.push_back(movetest::ParseMove(t));
  return moves;
}

// The moves a node walks in the order the claims leave them, as the loops
// walk them: an index taken again after a move went back.
std::vector<std::string> Walk(TReplyClaim& claim, std::vector<TMove> list) {
  std::vector<std::string> walked;
  const int count = static_cast<int>(list.size());
  for (int k = 0; k < count;) {
    if (claim.LeavesForLast(list.data(), count, k)) continue;
    walked.push_back(movetest::MoveText(list[k]));
    ++k;
  }
  return walked;
}

const std::vector<TMove> kList = Moves({"a1a2", "a1b1", "h1h5", "d2e3", "d2c3"});

TEST(ReplyClaims, AMoveAnotherWorkerSearchesWaitsAtTheEndOnceAndNoMoveIsLost) {
  struct TCase {
    const char* name;
    int plies;        // of both nodes
    int played;       // from the root
    int heldByOther;  // index of kList the other worker holds
  };
  const TCase cases[] = {
      {"replies to the root move", kRootPlies - 1, 1, 1},
      {"deep White node", 7, 4, 2},
      {"deep Black node", 6, 5, 4},
  };
  for (const TCase& t : cases) {
    TTwoWorkers workers;
    TChessboard* first = workers.Node(0, kFen, t.plies);
    TChessboard* second = workers.Node(1, kFen, t.plies);
    first->m_usRootPlies = second->m_usRootPlies = static_cast<std::uint16_t>(t.plies + t.played);
    TReplyClaim holder(first);
    ASSERT_TRUE(holder.Applies()) << t.name;
    std::vector<TMove> own = kList;
    ASSERT_FALSE(holder.LeavesForLast(own.data(), 5, t.heldByOther)) << t.name;

    TReplyClaim helper(second);
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i)
      if (i != t.heldByOther) expected.push_back(movetest::MoveText(kList[i]));
    // Still held when the walk meets it again: searched there, not moved on.
    expected.push_back(movetest::MoveText(kList[t.heldByOther]));
    EXPECT_EQ(Walk(helper, kList), expected) << t.name;

    // Released: the next walk keeps the order.
    holder.Release();
    TReplyClaim again(second);
    std::vector<std::string> inOrder;
    for (const TMove& m : kList) inOrder.push_back(movetest::MoveText(m));
    EXPECT_EQ(Walk(again, kList), inOrder) << t.name;
  }
}

// A Black node's first reply, the likeliest refutation, is searched by every
// worker that comes to it, in either goal and at the replies to the root move
// too; the rest, and every move of White nodes, still wait at the end while
// another worker holds them.
TEST(ReplyClaims, ABlackNodesFirstReplyIsJoinedByEveryWorker) {
  struct TCase {
    const char* name;
    std::uint8_t goal;
    int plies;
    int played;
    int heldByOther;
    bool joined;
  };
  const TCase cases[] = {
      {"deep Black node, every key", MODE_ALL_SOLUTIONS, 6, 5, 0, true},
      {"deep Black node, first key", MODE_KEY_MOVE, 6, 5, 0, true},
      {"deep Black node, every key, second reply", MODE_ALL_SOLUTIONS, 6, 5, 1, false},
      {"deep White node, every key", MODE_ALL_SOLUTIONS, 7, 4, 0, false},
      {"deep White node, first key", MODE_KEY_MOVE, 7, 4, 0, false},
      {"replies to the root move, every key", MODE_ALL_SOLUTIONS, kRootPlies - 1, 1, 0, true},
      {"replies to the root move, first key", MODE_KEY_MOVE, kRootPlies - 1, 1, 0, true},
      {"replies to the root move, first key, second reply", MODE_KEY_MOVE, kRootPlies - 1, 1, 1, false},
  };
  for (const TCase& t : cases) {
    TTwoWorkers workers;
    workers.SetGoal(t.goal);
    TChessboard* first = workers.Node(0, kFen, t.plies);
    TChessboard* second = workers.Node(1, kFen, t.plies);
    first->m_usRootPlies = second->m_usRootPlies = static_cast<std::uint16_t>(t.plies + t.played);
    // The holder meets the move later in its list, where it claims it.
    TReplyClaim holder(first);
    std::vector<TMove> own = kList;
    std::swap(own[2], own[t.heldByOther]);
    ASSERT_FALSE(holder.LeavesForLast(own.data(), 5, 2)) << t.name;

    TReplyClaim helper(second);
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i)
      if (t.joined || i != t.heldByOther) expected.push_back(movetest::MoveText(kList[i]));
    if (!t.joined) expected.push_back(movetest::MoveText(kList[t.heldByOther]));
    EXPECT_EQ(Walk(helper, kList), expected) << t.name;
  }
}

TEST(ReplyClaims, OnlyTheSameNodeOfTheSameRootMoveHoldsAWalkBack) {
  TTwoWorkers workers;
  TChessboard* first = workers.Node(0, kFen, 7);
  TReplyClaim holder(first);
  std::vector<TMove> own = kList;
  ASSERT_FALSE(holder.LeavesForLast(own.data(), 5, 1));
  std::vector<std::string> inOrder;
  for (const TMove& m : kList) inOrder.push_back(movetest::MoveText(m));

  // Another position with the same plies, and the same position with other plies.
  for (const auto& [fen, plies] : {std::pair{kOtherFen, 7}, std::pair{kFen, 9}}) {
    TReplyClaim other(workers.Node(1, fen, plies));
    ASSERT_TRUE(other.Applies());
    EXPECT_EQ(Walk(other, kList), inOrder) << fen << ", plies " << plies;
  }
  // The same node searched under other heuristics: its answer is filed
  // under another key, so the walk does not wait for it.
  TChessboard* relaxed = workers.Node(1, kFen, 7);
  relaxed->m_iHeuristicsKey = first->m_iHeuristicsKey + 1;
  TReplyClaim otherHeuristics(relaxed);
  EXPECT_EQ(Walk(otherHeuristics, kList), inOrder) << "other heuristics";
  // The worker's own claim never holds it back.
  TReplyClaim own2(workers.Node(0, kFen, 7));
  EXPECT_EQ(Walk(own2, kList), inOrder);
}

TEST(ReplyClaims, NodesOfASerialLineOrNearTheLeavesClaimNothing) {
  struct TCase {
    const char* name;
    int plies;
    std::uint8_t slot;
    bool applies;
  };
  const TCase cases[] = {
      {"deep node of a threaded line", kDeepClaimPlies, 1, true},
      {"too few plies left", kDeepClaimPlies - 1, 1, false},
      {"no root move slot (serial solve)", 9, 0, false},
      {"a slot without a table", 9, 2, false},
  };
  for (const TCase& t : cases) {
    TTwoWorkers workers;
    TChessboard* node = workers.Node(0, kFen, t.plies, t.slot);
    const TReplyClaim claim(node);
    EXPECT_EQ(claim.Applies(), t.applies) << t.name;
    EXPECT_EQ(TReplyClaim::MayApplyDeep(node), t.applies || t.slot == 2) << t.name;
  }
}

}  // namespace
