#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "board/search_context.h"
#include "move_test_helpers.h"
#include "predicates/king_route_search.h"
#include "predicates/pawn_race_probes.h"
#include "problem/chess_problem.h"
#include "search/goal_depth_search.h"

namespace {

using movetest::ParseMove;
using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

TShortSquareList Squares(std::initializer_list<const char*> names) {
  TShortSquareList list;
  list.Clear();
  for (const char* n : names) list.Add(static_cast<std::uint8_t>(Sq(n)));
  return list;
}

TEST(HasSafeSeventhRankPawnPush, BlockedAttackedOrReachable) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      {"7k/1P6/8/8/8/8/8/K7 w", true},
      // The only seventh-rank pawn is blocked.
      {"1n5k/1P6/8/8/8/8/8/K7 w", false},
      // The g1 rook can come to g8 and guard b8.
      {"7k/1P6/8/8/8/8/8/K5r1 w", false},
      // b8 attacked already (the f4 bishop).
      {"7k/1P6/8/8/5b2/8/8/K7 w", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(HasSafeSeventhRankPawnPush(b.get()), row.expected) << row.fen;
  }
}

TEST(CanWhitePawnPromoteBesideKing, LoneGuardAndNoHelper) {
  // Kd6-c7: the b7 pawn with b8 guarded by the h8 rook alone.
  TRootBoard b("7r/1P6/3K4/8/8/8/8/k7 w", 9);
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_TRUE(CanWhitePawnPromoteBesideKing(PlayLineByHand(b.get(), {"d6c7"})));
  // The e5 knight could come to c6 or d7 and guard b8 as well.
  TRootBoard knight("7r/1P6/3K4/4n3/8/8/8/k7 w", 9);
  ASSERT_TRUE(knight.IsSetUp());
  EXPECT_FALSE(CanWhitePawnPromoteBesideKing(PlayLineByHand(knight.get(), {"d6c7"})));
  // The king already stood next to b8 before its move: not this pattern.
  TRootBoard before("2K4r/1P6/8/8/8/8/8/k7 w", 9);
  ASSERT_TRUE(before.IsSetUp());
  EXPECT_FALSE(CanWhitePawnPromoteBesideKing(PlayLineByHand(before.get(), {"c8c7"})));
  // A king below the seventh rank: false at once.
  TRootBoard low("7r/1P6/8/2K5/8/8/8/k7 b");
  ASSERT_TRUE(low.IsSetUp());
  EXPECT_FALSE(CanWhitePawnPromoteBesideKing(low.get()));
}

TEST(RateBlackKingDistanceToPawns, MaterialGatesAndRouteLengths) {
  // A Black figure: 0.
  TRootBoard knight("k7/8/8/8/8/8/6pp/K6n w");
  ASSERT_TRUE(knight.IsSetUp());
  EXPECT_EQ(RateBlackKingDistanceToPawns(knight.get(), Squares({"g2", "h2"}), nullptr), PAWN_DISTANCE_NEAR);
  // An empty list, or no Black pawn on the listed squares: 1.
  TRootBoard far("k7/8/8/8/8/8/6pp/K7 w");
  ASSERT_TRUE(far.IsSetUp());
  EXPECT_EQ(RateBlackKingDistanceToPawns(far.get(), Squares({}), nullptr), PAWN_DISTANCE_UNKNOWN);
  EXPECT_EQ(RateBlackKingDistanceToPawns(far.get(), Squares({"a2"}), nullptr), PAWN_DISTANCE_UNKNOWN);
  // Routes of 6 and 7 steps (mean 6): far. The route of the last one is kept.
  std::uint8_t route[ROUTE_CAPACITY];
  EXPECT_EQ(RateBlackKingDistanceToPawns(far.get(), Squares({"g2", "h2"}), route), PAWN_DISTANCE_FAR);
  EXPECT_EQ(route[0], Sq("a8"));
  EXPECT_EQ(route[7], Sq("h2"));
  // Routes of 4 and 6 (mean 5, longest below 8): near.
  TRootBoard mid("8/8/k7/8/8/8/2p3p1/K7 w");
  ASSERT_TRUE(mid.IsSetUp());
  EXPECT_EQ(RateBlackKingDistanceToPawns(mid.get(), Squares({"c2", "g2"}), nullptr), PAWN_DISTANCE_NEAR);
  // One White figure is lifted for the call and put back; two close the gate.
  TRootBoard rook("k7/8/8/8/8/8/6pp/K5R1 w");
  ASSERT_TRUE(rook.IsSetUp());
  const TChessboard saved = *rook.get();
  EXPECT_EQ(RateBlackKingDistanceToPawns(rook.get(), Squares({"g2", "h2"}), nullptr), PAWN_DISTANCE_FAR);
  EXPECT_EQ(std::memcmp(&saved, rook.get(), sizeof saved), 0);
  TRootBoard two("k7/8/8/8/8/8/6pp/K4BR1 w");
  ASSERT_TRUE(two.IsSetUp());
  EXPECT_EQ(RateBlackKingDistanceToPawns(two.get(), Squares({"g2", "h2"}), nullptr), PAWN_DISTANCE_NEAR);
}

TEST(TestWhiteKingApproachAfterBlackKingMove, RatesTheKingBackOnItsSquareAndRestores) {
  // ...Ka7-b8 with the White king on d6, two squares from b8.
  TRootBoard b("8/k7/3K4/8/8/8/6pp/8 b", 10);
  ASSERT_TRUE(b.IsSetUp());
  TChessboard* after = PlayLineByHand(b.get(), {"a7b8"});
  const TChessboard before = *after;
  // With the Black king back on a7 the White king may stand on c7: the
  // pawns are far from a7 (6 and 7 steps).
  EXPECT_TRUE(TestWhiteKingApproachAfterBlackKingMove(after, Squares({"g2", "h2"}), ParseMove("a7b8")));
  EXPECT_EQ(std::memcmp(&before, after, sizeof before), 0);
  // The White king not two squares from the destination: false.
  TRootBoard far("8/k7/8/8/4K3/8/6pp/8 b", 10);
  ASSERT_TRUE(far.IsSetUp());
  EXPECT_FALSE(
      TestWhiteKingApproachAfterBlackKingMove(PlayLineByHand(far.get(), {"a7b8"}), Squares({"g2"}), ParseMove("a7b8")));
}

TEST(TestRectangleWithManLifted, PutsTheManBack) {
  TRootBoard b("7k/8/8/8/8/8/8/R1N4K w");
  ASSERT_TRUE(b.IsSetUp());
  const TChessboard before = *b.get();
  EXPECT_TRUE(TestRectangleWithManLifted(b.get(), 3, 4, 0, Sq("c1")));
  EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0);
}

TEST(DidBlackPawnBringManToSquare, TracesBlackMovesBackToAPawn) {
  // ...b2-b1=Q, then the queen to b5: traced back to the pawn.
  TRootBoard b("7k/8/8/8/8/8/1p6/4K3 b", 20);
  ASSERT_TRUE(b.IsSetUp());
  TChessboard* board = PlayLineByHand(b.get(), {"b2b1q", "e1e2", "b1b5"});
  EXPECT_TRUE(DidBlackPawnBringManToSquare(board, static_cast<std::int8_t>(Sq("b5"))));
  // A man that was never a pawn.
  TRootBoard q("7k/8/8/8/8/8/8/1q2K3 b", 20);
  ASSERT_TRUE(q.IsSetUp());
  EXPECT_FALSE(DidBlackPawnBringManToSquare(PlayLineByHand(q.get(), {"b1b5"}), static_cast<std::int8_t>(Sq("b5"))));
  // The pawn's move as the seventh Black move before the last: found; as the
  // eighth: too far back.
  TRootBoard line("k7/7p/8/8/8/8/8/K7 b", 40);
  ASSERT_TRUE(line.IsSetUp());
  std::vector<const char*> moves = {"h7h6"};
  for (int i = 0; i < 7; ++i) {
    moves.push_back(i % 2 == 0 ? "a1b1" : "b1a1");
    moves.push_back(i % 2 == 0 ? "a8b8" : "b8a8");
  }
  TChessboard* node = line.get();
  for (std::size_t i = 0; i + 2 < moves.size(); ++i) node = PlayLineByHand(node, {moves[i]});
  EXPECT_TRUE(DidBlackPawnBringManToSquare(node, static_cast<std::int8_t>(Sq("h6"))));
  node = PlayLineByHand(PlayLineByHand(node, {moves[moves.size() - 2]}), {moves.back()});
  EXPECT_FALSE(DidBlackPawnBringManToSquare(node, static_cast<std::int8_t>(Sq("h6"))));
}

TEST(DidBlackPawnBringManToSquare, RootBoardNeedsAShownPosition) {
  TChessProblem problem;
  MakeStartBoard(&problem, 1, 1);
  TChessboard* root = problem.m_pStartBoard;
  ASSERT_TRUE(SetUpPosition(*root, "7k/8/8/8/8/8/1p6/4K3 b", 20));
  TChessboard* child = PlayLineByHand(root, {"b2b1q"});
  // A board treated as the root of its line: only while a shown position is analysed.
  child->m_usRootPlies = child->m_usPliesLeft;
  EXPECT_FALSE(DidBlackPawnBringManToSquare(child, static_cast<std::int8_t>(Sq("b1"))));
  problem.m_bPositionAnalysis = 1;
  EXPECT_TRUE(DidBlackPawnBringManToSquare(child, static_cast<std::int8_t>(Sq("b1"))));
}

TEST(FindShortestGoalDepth, NoGoalNoDepth) {
  TRootBoard b("7k/8/8/8/8/8/8/R6K w");
  ASSERT_TRUE(b.IsSetUp());
  TMove out = MakeMove(1, 2);
  b->m_pSearchContext->m_State->m_HeuristicLine.m_Unwritten.m_cGoalSquare = -1;
  EXPECT_EQ(FindShortestGoalDepth(b.get(), &out), 0);
  EXPECT_EQ(FindShortestGoalDepthVariant(b.get(), &out), 0);
  EXPECT_EQ(FindShortestGoalDepthMixed(b.get(), &out), 0);
  EXPECT_TRUE(MovesEqual(out, MakeMove(1, 2)));
}

}  // namespace
