#include <gtest/gtest.h>

#include <initializer_list>

#include "move_test_helpers.h"
#include "predicates/kept_blocked_checks.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

TSearchStatePlain& State(TChessboard* board) { return board->m_pSearchContext->m_State.m_Plain; }

void ListChecked(TChessboard* board, std::initializer_list<const char*> squares) {
  TSearchStatePlain& state = State(board);
  state.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount = 0;
  for (const char* s : squares)
    state.m_HeuristicLine.m_KeptBlocked
        .m_ucKeptBlockedListedSquares[state.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount++] = Sq(s);
}

TEST(KeptBlockedChecks, CountersAtTheRootGiveTheStoredCounts) {
  TRootBoard root("n3k3/8/8/8/8/8/8/4K3 w", 7);
  ASSERT_TRUE(root.IsSetUp());
  ListChecked(root.get(), {"a8"});
  const std::uint8_t stored[4] = {3, 2, 1, 4};
  for (int i = 0; i < 4; ++i)
    State(root.get()).m_HeuristicLine.m_KeptSelection.m_ucKeptBlockedCountByKind[i] = stored[i];
  EXPECT_EQ(CountUnblockedMarkedBlackQueens(root.get()), 3);
  EXPECT_EQ(CountUnblockedMarkedBlackRooks(root.get()), 2);
  EXPECT_EQ(CountUnblockedMarkedBlackBishops(root.get()), 1);
  EXPECT_EQ(CountUnblockedMarkedBlackKnights(root.get()), 4);
}

TEST(KeptBlockedChecks, KnightCounterFollowsTheListedKnight) {
  // The a8 knight is walled in by b8, a7 and b7.
  TRootBoard root("nb2k3/pp6/8/8/8/8/8/R3K3 w", 7);
  ASSERT_TRUE(root.IsSetUp());
  ListChecked(root.get(), {"a8"});
  State(root.get()).m_HeuristicLine.m_KeptSelection.m_ucKeptBlockedCountByKind[3] = 1;
  TChessboard* quiet = PlayLineByHand(root.get(), {"e1e2", "e8e7"});
  EXPECT_EQ(CountUnblockedMarkedBlackKnights(quiet), 1);
  // No knight listed of that kind: the stored 0 whatever the board.
  State(root.get()).m_HeuristicLine.m_KeptSelection.m_ucKeptBlockedCountByKind[3] = 0;
  EXPECT_EQ(CountUnblockedMarkedBlackKnights(quiet), 0);
  State(root.get()).m_HeuristicLine.m_KeptSelection.m_ucKeptBlockedCountByKind[3] = 1;
  // b7 opens: no longer surrounded.
  TChessboard* open = PlayLineByHand(root.get(), {"e1e2", "b7b6"});
  EXPECT_EQ(CountUnblockedMarkedBlackKnights(open), 0);
  // The knight is taken: not counted.
  TChessboard* taken = PlayLineByHand(root.get(), {"a1a7", "e8e7", "a7a8"});
  EXPECT_EQ(CountUnblockedMarkedBlackKnights(taken), 0);
}

TEST(KeptBlockedChecks, StillBlockedAfterAWhiteMove) {
  // Listed rook d8 (walled in by c8, e8 and d7) and knight a8.
  TRootBoard root("n1brbk2/3p4/8/8/8/8/8/3QK3 w", 7);
  ASSERT_TRUE(root.IsSetUp());
  // Nothing listed.
  EXPECT_FALSE(AreMarkedBlackFiguresStillBlocked(PlayLineByHand(root.get(), {"d1d6"})));

  ListChecked(root.get(), {"d8", "a8"});
  // A White move next to the knight only: refused at once, the board's
  // list untouched.
  TChessboard* nextToKnight = PlayLineByHand(root.get(), {"d1b6"});
  nextToKnight->m_ucKeptBlockedSquares[0] = nextToKnight->m_ucKeptBlockedSquares[1] = 0xEE;
  EXPECT_FALSE(AreMarkedBlackFiguresStillBlocked(nextToKnight));
  EXPECT_EQ(nextToKnight->m_ucKeptBlockedSquares[0], 0xEE);

  // The queen takes on d7 next to the rook: the list is refreshed, and the
  // rook, able to take the queen, is no longer walled in.
  TChessboard* capture = PlayLineByHand(root.get(), {"d1d7"});
  EXPECT_FALSE(AreMarkedBlackFiguresStillBlocked(capture));
  EXPECT_EQ(capture->m_ucKeptBlockedSquares[0], Sq("d8"));
  EXPECT_EQ(capture->m_ucKeptBlockedSquares[1], Sq("a8"));

  // A listed figure that has moved: the list is refreshed up to that entry.
  TRootBoard moved("n1brbk2/3p4/8/8/8/8/8/3QK3 b", 6);
  ListChecked(moved.get(), {"a8", "d8"});
  TChessboard* after = PlayLineByHand(moved.get(), {"a8b6", "d1d7"});
  after->m_ucKeptBlockedSquares[1] = 0xEE;
  EXPECT_FALSE(AreMarkedBlackFiguresStillBlocked(after));
  EXPECT_EQ(after->m_ucKeptBlockedSquares[0], Sq("b6"));
  EXPECT_EQ(after->m_ucKeptBlockedSquares[1], 0xEE);
}

}  // namespace
