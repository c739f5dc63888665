// The moves the sea snake adds for the White men the problem's sort
// indications name: a man's move is kept unless it gives a watched Black
// man a square the man kept from it that nobody guards then.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attached_problem.h"
#include "heuristics/sea_snake/extra_move_classes.h"
#include "move_test_helpers.h"
#include "search/indicated_men.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sorted;
using movetest::Sq;
using movetest::Texts;
using movetest::TRootBoard;

const std::vector<std::string> kEveryRookMove = {"a4a1", "a4a2", "a4a3", "a4a5", "a4a6", "a4a7", "a4a8",
                                                 "a4b4", "a4c4", "a4d4", "a4e4", "a4f4", "a4g4", "a4h4"};
const std::vector<std::string> kRookMovesKeepingD4 = {"a4b4", "a4c4", "a4e4", "a4f4", "a4g4", "a4h4"};

struct TIndicatedCase {
  const char* m_pName;
  const char* m_pRoot;  // the rook stands on a1 and goes to a4 first
  const char* m_pWatched;
  bool m_bNamed;
  std::vector<std::string> m_Expected;
};

// The rook named by its root square a1 keeps d4 from the knight on c6.
// Along the fourth rank it still guards d4, elsewhere the knight would get
// it (on d4 itself the rook would hang there); a bishop guarding d4, or a
// knight that is no longer on its square, frees every move.
const TIndicatedCase kIndicatedCases[] = {
    {"the knight watched", "4k3/8/2n5/8/8/8/8/R6K w", "c6", true, kRookMovesKeepingD4},
    {"d4 guarded besides", "4k3/8/2n5/8/8/8/5B2/R6K w", "c6", true, kEveryRookMove},
    {"no knight on the watched square", "4k3/8/8/2n5/8/8/8/R6K w", "c6", true, kEveryRookMove},
    {"no man named", "4k3/8/2n5/8/8/8/8/R6K w", "c6", false, {}},
};

TEST(SeaSnakeIndicatedMen, KeepsTheMovesThatLeaveNoDutyUnkept) {
  for (const TIndicatedCase& c : kIndicatedCases) {
    SCOPED_TRACE(c.m_pName);
    TRootBoard root(c.m_pRoot, 17);
    ASSERT_TRUE(root.IsSetUp());
    TAttachedProblem problem(root.get(), 0);
    problem->m_mapIndicationSquares = std::make_unique<TIndicationSquares>();
    if (c.m_bNamed)
      (*problem->m_mapIndicationSquares)[Sq("a1")][static_cast<std::uint8_t>(Sq(c.m_pWatched))] = {
          static_cast<std::uint8_t>(Sq("d4"))};
    TChessboard* b = PlayLineByHand(root.get(), {"a1a4", "e8e7"});
    const TChessboard before = *b;
    TMove moves[MAX_MOVES];
    const int n = sea_snake::AppendIndicatedPieceMoves(b, 0, moves);
    EXPECT_EQ(Sorted(Texts(moves, n)), c.m_Expected);
    EXPECT_TRUE(std::equal(before.m_ucSquares, before.m_ucSquares + 64, b->m_ucSquares));
  }
}

// Moves listed before are not listed again, and a full list takes nothing.
TEST(SeaSnakeIndicatedMen, AppendsAfterTheListWithoutRepeats) {
  TRootBoard root("4k3/8/2n5/8/R7/8/8/7K w", 15);
  ASSERT_TRUE(root.IsSetUp());
  TAttachedProblem problem(root.get(), 0);
  problem->m_mapIndicationSquares = std::make_unique<TIndicationSquares>();
  (*problem->m_mapIndicationSquares)[Sq("a4")][static_cast<std::uint8_t>(Sq("c6"))] = {
      static_cast<std::uint8_t>(Sq("d4"))};
  TMove moves[MAX_MOVES];
  moves[0] = movetest::ParseMove("h1g1");
  moves[1] = movetest::ParseMove("a4b4");
  const int n = sea_snake::AppendIndicatedPieceMoves(root.get(), 2, moves);
  std::vector<std::string> expected = kRookMovesKeepingD4;
  expected.push_back("h1g1");
  EXPECT_EQ(Sorted(Texts(moves, n)), Sorted(expected));
  EXPECT_EQ(movetest::MoveText(moves[1]), "a4b4");
  EXPECT_EQ(sea_snake::AppendIndicatedPieceMoves(root.get(), MAX_MOVES, moves), MAX_MOVES);
}

// The mover of a line is recognised as a named man from its root square,
// or from its square after the first move once the problem holds first
// moves after which the sea snake applies.
TEST(SeaSnakeIndicatedMen, TheNamedMenAreFollowedAlongTheLine) {
  TRootBoard root("4k3/8/2n5/8/8/8/8/R3K3 w", 17);
  ASSERT_TRUE(root.IsSetUp());
  TAttachedProblem problem(root.get(), 0);
  problem->m_mapIndicationSquares = std::make_unique<TIndicationSquares>();
  (*problem->m_mapIndicationSquares)[Sq("a4")] = {};
  TChessboard* b = PlayLineByHand(root.get(), {"a1a4", "e8e7", "a4b4"});
  EXPECT_FALSE(IsIndicatedManOn(b, Sq("b4"))) << "a4 was empty at the root";
  problem->m_setSeaSnakeOnlyAfter.insert(MakeMove(Sq("a1"), Sq("a4")));
  EXPECT_TRUE(IsIndicatedManOn(b, Sq("b4")));
  EXPECT_FALSE(IsIndicatedManOn(b, Sq("e1")));
  EXPECT_EQ(CurrentSquareOfIndicatedMan(b, Sq("a4")), Sq("b4"));
}

}  // namespace
