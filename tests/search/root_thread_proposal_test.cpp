// The driver's proposal of another thread count once the root moves are
// prepared: many strong moves get two threads each, three when Black's only
// legal move is a rook's and its king has no flight; the few-men block
// forbids any proposal.

#include <gtest/gtest.h>

#include "attached_problem.h"
#include "board/search_context.h"
#include "move_test_helpers.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"
#include "search/root_entry.h"
#include "search/root_thread_proposal.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

// White's moves of the position, each marked strong with one answer: with
// two threads they are far more than the threads and more than twice them.
std::int8_t ProposeOnAllMarked(TChessboard* board, bool fewMenBlock) {
  TAttachedProblem problem(board, 0);
  StateOf(board).m_Root.m_bFewMenNoThreadProposal = fewMenBlock;
  TMove list[MAX_MOVES];
  const int count = ListWhiteMovesOfSide(board, list);
  for (int i = 0; i < count; ++i) {
    list[i].m_ucPromotion |= MOVE_MARK_FILTERED;
    list[i].m_ucExtra = 1;
  }
  TRootRequest request;
  request.m_Kind = TRootKind::Threaded;
  request.m_nPlies = 15;
  request.m_bAutoThreads = true;
  request.m_nThreads = 2;
  const std::int8_t proposal = ProposeRootThreads(board, request, count, list);
  StateOf(board).m_Root.m_bFewMenNoThreadProposal = false;
  return proposal;
}

TEST(DriverThreadProposal, StrongMovesGetTwoThreadsEachAndThreeAgainstALoneRookMove) {
  const struct {
    const char* what;
    const char* fen;
    bool fewMenBlock;
    std::int8_t expected;
  } cases[] = {
      // g7 is pinned by the a1 bishop, h7 stands before h6, the king is
      // walled in by its own men: Rxf8 is Black's one legal move.
      {"Black's one move is a rook's", "5Nrk/6pp/7P/8/8/8/8/B3K3 w", false, -6},
      {"a free pawn moves too", "5Nrk/p5pp/7P/8/8/8/8/B3K3 w", false, -4},
      {"the few-men block", "5Nrk/6pp/7P/8/8/8/8/B3K3 w", true, 0},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen, 15);
    ASSERT_TRUE(board.IsSetUp()) << c.what;
    UseSearchLayerHooks(board.get());
    EXPECT_EQ(ProposeOnAllMarked(board.get(), c.fewMenBlock), c.expected) << c.what;
  }
}

// The serial root's proposal, one thread per strong move, obeys the block too.
TEST(SerialThreadProposal, TheFewMenBlockForbidsIt) {
  TRootBoard board("5Nrk/6pp/7P/8/8/8/8/B3K3 w", 15);
  ASSERT_TRUE(board.IsSetUp());
  UseSearchLayerHooks(board.get());
  TMove list[MAX_MOVES];
  const int count = ListWhiteMovesOfSide(board.get(), list);
  for (int i = 0; i < 3; ++i) {
    list[i].m_ucPromotion |= MOVE_MARK_FILTERED;
    list[i].m_ucExtra = 1;
  }
  TRootRequest request;
  request.m_nPlies = 15;
  request.m_bAutoThreads = true;
  for (const bool block : {true, false}) {
    TAttachedProblem problem(board.get(), 0);
    StateOf(board.get()).m_Root.m_bFewMenNoThreadProposal = block;
    EXPECT_EQ(ProposeRootThreads(board.get(), request, count, list), block ? 0 : -3) << block;
  }
  StateOf(board.get()).m_Root.m_bFewMenNoThreadProposal = false;
}

}  // namespace
