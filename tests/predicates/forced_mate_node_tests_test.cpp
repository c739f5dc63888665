#include <gtest/gtest.h>

#include "move_test_helpers.h"
#include "predicates/forced_mate_node_tests.h"

namespace {

using movetest::PlayLine;
using movetest::Sq;
using movetest::TRootBoard;

TEST(IsRepetitionButForCapturedPawn, ComparesTheRootAndTheBoardsTwoFourSixPliesOn) {
  // The pawn taken on a2 counts wherever the Black king stands.
  TRootBoard root("7k/8/8/8/8/8/p7/R3K3 w", 9);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* back = PlayLine(root.get(), {"a1a2", "h8g8", "a2a1", "g8h8"});
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(IsRepetitionButForCapturedPawn(back));
  // Equal, but for the pawn, to the board two plies after the root.
  TRootBoard later("7k/8/8/8/8/8/p7/R3K3 w", 9);
  TChessboard* cycle = PlayLine(later.get(), {"e1d1", "h8g8", "a1a2", "g8h8", "a2a1", "h8g8"});
  ASSERT_NE(cycle, nullptr);
  EXPECT_TRUE(IsRepetitionButForCapturedPawn(cycle));
  // A pawn taken on e5 with the Black king two squares away never counts.
  TRootBoard far("6k1/8/8/4p3/8/8/8/4R1K1 w", 9);
  TChessboard* farBack = PlayLine(far.get(), {"e1e5", "g8h8", "e5e1", "h8g8"});
  ASSERT_NE(farBack, nullptr);
  EXPECT_FALSE(IsRepetitionButForCapturedPawn(farBack));
  // Next to the king it counts.
  TRootBoard near("6k1/5p2/8/8/8/8/8/5RK1 w", 9);
  TChessboard* nearBack = PlayLine(near.get(), {"f1f7", "g8h8", "f7f1", "h8g8"});
  ASSERT_NE(nearBack, nullptr);
  EXPECT_TRUE(IsRepetitionButForCapturedPawn(nearBack));
  // A Black capture, or a second White capture, rules it out.
  TRootBoard black("7k/8/8/3Q4/8/8/p6r/R3K3 w", 9);
  TChessboard* taken = PlayLine(black.get(), {"a1a2", "h2a2"});
  ASSERT_NE(taken, nullptr);
  EXPECT_FALSE(IsRepetitionButForCapturedPawn(taken));
}

TEST(CountUnlistedBlackPiecesOffEdge, OfficersOffTheEdgeNotKeptBlocked) {
  TRootBoard edge("7r/8/8/q7/8/8/8/K6k w");
  EXPECT_EQ(CountUnlistedBlackPiecesOffEdge(edge.get()), 0);
  TRootBoard inside("7r/8/8/3q4/4n3/8/8/K6k w");
  EXPECT_EQ(CountUnlistedBlackPiecesOffEdge(inside.get()), 2);
  inside->m_pSearchContext->m_State->m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount = 2;
  inside->m_ucKeptBlockedSquares[0] = static_cast<std::uint8_t>(Sq("d5"));
  inside->m_ucKeptBlockedSquares[1] = static_cast<std::uint8_t>(Sq("h8"));  // on the edge: lowers nothing
  EXPECT_EQ(CountUnlistedBlackPiecesOffEdge(inside.get()), 1);
}

TEST(AllBlackPiecesBlocked, BoxedOfficersAndBoxingMenThatCannotStepAside) {
  // Rook h8 boxed by the bishop on g8 and the pawn on h7, neither of which
  // can move; the bishop boxed by its pawns.
  TRootBoard boxed("6br/5p1p/5P1P/k7/8/2K5/8/8 w");
  ASSERT_TRUE(boxed.IsSetUp());
  EXPECT_TRUE(AllBlackPiecesBlocked(boxed.get()));
  // With h6 free the h-pawn can step aside and free the rook.
  TRootBoard freed("6br/5p1p/5P2/k7/8/2K5/8/8 w");
  EXPECT_FALSE(AllBlackPiecesBlocked(freed.get()));
  // The Black king next to the rook does not box it.
  TRootBoard king("6kr/7p/7P/8/8/2K5/8/8 w");
  EXPECT_FALSE(AllBlackPiecesBlocked(king.get()));
  // A knight is judged by its targets alone.
  TRootBoard knight("k7/8/8/8/8/1p6/2p5/n6K w");
  EXPECT_TRUE(AllBlackPiecesBlocked(knight.get()));
  TRootBoard none("k7/8/8/8/8/8/8/7K w");
  EXPECT_TRUE(AllBlackPiecesBlocked(none.get()));
  EXPECT_FALSE(CanAnyBlackPieceMove(none.get()));
  EXPECT_FALSE(CanAnyBlackPieceMove(knight.get()));
  TRootBoard free("k7/8/8/8/8/8/8/n6K w");
  EXPECT_TRUE(CanAnyBlackPieceMove(free.get()));
}

TEST(LastCaptureLeftBlackPiecesBlocked, OnlyAfterTakingAnOfficer) {
  TRootBoard root("7k/8/8/8/8/1p6/2p5/n4R1K w", 5);
  // Rxc... the rook takes nothing that is an officer here: a pawn.
  TChessboard* pawn = PlayLine(root.get(), {"f1f2", "h8g8", "f2c2"});
  ASSERT_NE(pawn, nullptr);
  EXPECT_FALSE(LastCaptureLeftBlackPiecesBlocked(pawn));
  TRootBoard two("7k/8/8/8/8/1p3n2/2p5/n4R1K w", 5);
  TChessboard* knight = PlayLine(two.get(), {"f1f3"});
  ASSERT_NE(knight, nullptr);
  EXPECT_TRUE(LastCaptureLeftBlackPiecesBlocked(knight));
}

}  // namespace
