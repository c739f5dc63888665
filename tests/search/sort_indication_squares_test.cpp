// The squares of the men the sort indications name, followed along the
// line: from the root, or from the position after the first move once the
// problem holds first moves after which the sea snake applies (the men
// were named there).

#include <gtest/gtest.h>

#include "attached_problem.h"
#include "move_test_helpers.h"
#include "search/heuristic_choice_services.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

TEST(SortIndicationSquares, FollowsTheNamedMenAndSkipsTakenOnesAndRepeats) {
  TRootBoard root("r3k3/8/8/8/8/8/8/R3K2R w", 7);
  ASSERT_TRUE(root.IsSetUp());
  TAttachedProblem problem(root.get(), 0);
  TChessProblem& p = *problem.get();
  p.m_mapIndicationSquares = std::make_unique<TIndicationSquares>();
  for (const char* square : {"a1", "a8", "h1", "f1"}) (*p.m_mapIndicationSquares)[Sq(square)] = {};
  TChessboard* b = PlayLineByHand(root.get(), {"e1g1", "a8a1", "f1f8"});

  TShortSquareList list;
  list.Clear();
  CollectSortIndicationSquares(b, &list);
  // From the root, in the order of the named squares: a1's rook was taken;
  // f1's square was left by the castled rook on its way to f8, where h1's
  // rook stands too (listed once); a8's rook stands on a1.
  ASSERT_EQ(list.m_ucCount, 2);
  EXPECT_EQ(list.m_ucSquares[0], Sq("f8"));
  EXPECT_EQ(list.m_ucSquares[1], Sq("a1"));

  // With the sea snake found after castling the squares name the position
  // after it: the rook on f1 went to f8, h1 is empty there and stays, a8
  // went to a1.
  p.m_setSeaSnakeOnlyAfter.insert(MakeMove(Sq("e1"), Sq("g1")));
  list.Clear();
  CollectSortIndicationSquares(b, &list);
  ASSERT_EQ(list.m_ucCount, 3);
  EXPECT_EQ(list.m_ucSquares[0], Sq("f8"));
  EXPECT_EQ(list.m_ucSquares[1], Sq("h1"));
  EXPECT_EQ(list.m_ucSquares[2], Sq("a1"));
}

// More named men than the list has room for: the first ones by their named
// square fill it and the rest are dropped without harm.
TEST(SortIndicationSquares, StopsWhenTheListIsFull) {
  TRootBoard root("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", 7);
  ASSERT_TRUE(root.IsSetUp());
  TAttachedProblem problem(root.get(), 0);
  TChessProblem& p = *problem.get();
  p.m_mapIndicationSquares = std::make_unique<TIndicationSquares>();
  for (int s = 0; s < 16; ++s) (*p.m_mapIndicationSquares)[s] = {};
  for (int s = 48; s < 64; ++s) (*p.m_mapIndicationSquares)[s] = {};
  TShortSquareList list;
  list.Clear();
  CollectSortIndicationSquares(root.get(), &list);
  ASSERT_EQ(list.m_ucCount, TShortSquareList::kCapacity);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(list.m_ucSquares[i], i);
  for (int i = 16; i < TShortSquareList::kCapacity; ++i) EXPECT_EQ(list.m_ucSquares[i], 48 + i - 16);
}

TEST(SortIndicationSquares, AppendsNothingWithoutIndications) {
  TRootBoard root("4k3/8/8/8/8/8/8/4K2R w", 7);
  ASSERT_TRUE(root.IsSetUp());
  TAttachedProblem problem(root.get(), 0);
  problem->m_mapIndicationSquares.reset();
  TShortSquareList list;
  list.Clear();
  list.Add(Sq("d4"));
  CollectSortIndicationSquares(root.get(), &list);
  ASSERT_EQ(list.m_ucCount, 1);
  EXPECT_EQ(list.m_ucSquares[0], Sq("d4"));
}

}  // namespace
