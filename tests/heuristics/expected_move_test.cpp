// The problem's expected-move table: a candidate matches only under its
// node flag, with the expected figure, to-square and Black king square.

#include <gtest/gtest.h>

#include "heuristics/filter/filter_flags.h"
#include "heuristics/filter/hint_moves.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"

namespace {

using movetest::ParseMove;
using movetest::Sq;
using movetest::TRootBoard;

TEST(ExpectedMoveTable, MatchesOnlyTheTabledMoveUnderItsFlag) {
  TChessProblem problem;
  TRootBoard root("7k/8/8/8/8/8/R7/K7 w", 5);
  ASSERT_TRUE(root.IsSetUp());
  root->m_pProblem = &problem;
  const TMove move = ParseMove("a2a8");
  EXPECT_FALSE(MatchesExpectedMove(root.get(), move)) << "an empty table matches nothing";

  // The table is indexed by from-square: the entry at a2 holds the to-square and the figure code
  // expected to leave it.
  problem.m_ExpectedMoves.m_cToSquare[Sq("a2")] = static_cast<std::int8_t>(Sq("a8"));
  problem.m_ExpectedMoves.m_ucFigure[Sq("a2")] = root->m_ucSquares[Sq("a2")];
  EXPECT_FALSE(MatchesExpectedMove(root.get(), move)) << "without the node flag";
  // The entry stays as it was, so the flag alone turns the answer from false to true.
  root->m_usNodeFlags |= NF_EXPECTED_MOVE;
  EXPECT_TRUE(MatchesExpectedMove(root.get(), move));
  EXPECT_FALSE(MatchesExpectedMove(root.get(), ParseMove("a2a7"))) << "another to-square";
  EXPECT_FALSE(MatchesExpectedMove(root.get(), ParseMove("a1b1"))) << "a from-square without an entry";

  // The king's code from a1 serves as the wrong figure. The rook's code is put back afterwards, so
  // the king-square checks below vary one condition only.
  problem.m_ExpectedMoves.m_ucFigure[Sq("a2")] = root->m_ucSquares[Sq("a1")];
  EXPECT_FALSE(MatchesExpectedMove(root.get(), move)) << "another figure expected there";
  problem.m_ExpectedMoves.m_ucFigure[Sq("a2")] = root->m_ucSquares[Sq("a2")];

  // The match above succeeded before this field was written, so its starting value does not
  // restrict the king. Afterwards g8 rules the match out and h8, the king's real square, allows
  // it.
  problem.m_ExpectedMoves.m_ucBlackKingSquare = static_cast<std::uint8_t>(Sq("g8"));
  EXPECT_FALSE(MatchesExpectedMove(root.get(), move)) << "the Black king stands elsewhere";
  problem.m_ExpectedMoves.m_ucBlackKingSquare = static_cast<std::uint8_t>(Sq("h8"));
  EXPECT_TRUE(MatchesExpectedMove(root.get(), move));
  // The problem is a local that the board only points to, so the link is cut before both go.
  root->m_pProblem = nullptr;
}

}  // namespace
