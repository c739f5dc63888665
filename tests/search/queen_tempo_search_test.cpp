#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"
#include "predicates/pawn_race_analyses.h"
#include "search/move_entry_tree.h"
#include "search/queen_tempo_search.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::ParseMove;
using movetest::TRootBoard;

TChessboard Reference(const char* fen) {
  TChessboard reference;
  EXPECT_TRUE(SetUpPosition(reference, fen));
  return reference;
}

TEST(KingOnlyDefenceSearchBlack, KingWithoutAStepEndsTheLineForWhite) {
  const TChessboard reference = Reference("8/8/8/8/8/8/8/k6K w");
  // Stalemate counts for White as mate does.
  TRootBoard stalemate("7k/5Q2/6K1/8/8/8/8/8 b");
  ASSERT_TRUE(stalemate.IsSetUp());
  TMoveEntryArray entries;
  EXPECT_TRUE(KingOnlyDefenceSearchBlack(stalemate.get(), 2, &entries, &reference, true, true));
  EXPECT_TRUE(entries.empty());
  // No plies for the search: false.
  EXPECT_FALSE(KingOnlyDefenceSearchBlack(stalemate.get(), 0, &entries, &reference, true, true));
}

TEST(KingOnlyDefenceSearchBlack, KingOnTheLastRankInFrontOfAPawnCannotStep) {
  const TChessboard reference = Reference("8/8/8/8/8/8/8/k6K w");
  // Kxh7 is legal, but a king on h8 above the h7 pawn counts as unable to step.
  TRootBoard boxed("7k/7P/8/8/8/8/8/K7 b");
  ASSERT_TRUE(boxed.IsSetUp());
  TMoveEntryArray entries;
  EXPECT_TRUE(KingOnlyDefenceSearchBlack(boxed.get(), 2, &entries, &reference, true, false));
  // The same king in check by a g7 pawn must be answered, and without a
  // White queen White cannot answer.
  TRootBoard free("7k/6P1/8/8/8/8/8/K7 b");
  ASSERT_TRUE(free.IsSetUp());
  EXPECT_FALSE(KingOnlyDefenceSearchBlack(free.get(), 2, &entries, &reference, true, false));
  EXPECT_TRUE(entries.empty());
}

TEST(KingOnlyDefenceSearchBlack, WhiteHalfNeedsAQueen) {
  const TChessboard reference = Reference("8/8/8/8/8/8/8/k6K w");
  TRootBoard rook("7k/8/6K1/8/8/8/8/R7 w");
  ASSERT_TRUE(rook.IsSetUp());
  TMoveEntryArray entries;
  EXPECT_FALSE(KingOnlyDefenceSearchBlack(rook.get(), 3, &entries, &reference, true, true));
  // The reference position itself succeeds at once, queen or not.
  const TChessboard same = Reference("7k/8/6K1/8/8/8/8/R7 w");
  EXPECT_TRUE(KingOnlyDefenceSearchBlack(rook.get(), 3, &entries, &same, true, true));
}

TEST(KingOnlyDefenceSearchBlack, LastWhitePlyTakesTheQueenSafely) {
  const TChessboard reference = Reference("8/8/8/8/8/8/8/k6K w");
  TMoveEntryArray entries;
  TRootBoard free("k7/8/8/3q4/8/8/8/K2Q4 w");
  ASSERT_TRUE(free.IsSetUp());
  EXPECT_TRUE(KingOnlyDefenceSearchBlack(free.get(), 1, &entries, &reference, true, false));
  // Guarded by the e6 pawn, the capture does not count.
  TRootBoard guarded("k7/8/4p3/3q4/8/8/8/K2Q4 w");
  ASSERT_TRUE(guarded.IsSetUp());
  EXPECT_FALSE(KingOnlyDefenceSearchBlack(guarded.get(), 1, &entries, &reference, true, false));
  EXPECT_TRUE(entries.empty());
}

TEST(KingOnlyDefenceSearchBlack, LastWhitePlyCheckWithTheOnlyEvasionBack) {
  // Qc6-b6+ leaves Ka8 only, which brings back the reference position.
  TRootBoard board("1k6/3K4/2Q5/8/8/8/8/8 w");
  ASSERT_TRUE(board.IsSetUp());
  const TChessboard back = Reference("k7/3K4/1Q6/8/8/8/8/8 w");
  TMoveEntryArray entries;
  EXPECT_TRUE(KingOnlyDefenceSearchBlack(board.get(), 1, &entries, &back, true, false));
  const TChessboard elsewhere = Reference("k7/3K4/2Q5/8/8/8/8/8 w");
  EXPECT_FALSE(KingOnlyDefenceSearchBlack(board.get(), 1, &entries, &elsewhere, true, false));
}

TEST(KingOnlyDefenceSearchBlack, LineFoundIsKeptFailedEntriesErased) {
  // With three plies, the first queen move that leaves the king no step
  // wins: Qa2 covers g8 (stalemate counts for White). No failed move leaves
  // an entry behind.
  TRootBoard board("7k/8/6K1/8/8/8/8/Q7 w");
  ASSERT_TRUE(board.IsSetUp());
  const TChessboard reference = Reference("8/8/8/8/8/8/8/k6K w");
  TMoveEntryArray entries;
  ASSERT_TRUE(KingOnlyDefenceSearchBlack(board.get(), 3, &entries, &reference, true, false));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(MovesEqual(entries[0].m_Move, ParseMove("a1a2")));
  EXPECT_TRUE(entries[0].m_Next.empty());
  // The board the search was asked about is unchanged.
  TRootBoard fresh("7k/8/6K1/8/8/8/8/Q7 w");
  EXPECT_EQ(std::memcmp(board->m_ucSquares, fresh->m_ucSquares, 64), 0);
}

TEST(MoveEntryTree, AddAndRemoveByFromAndTo) {
  TMoveEntryArray entries;
  TMoveEntry* first = AddMoveEntry(&entries, ParseMove("a1a8"));
  AddMoveEntry(&first->m_Next, ParseMove("h8g8"));
  AddMoveEntry(&entries, MakeMove(0, 0));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].m_Next.size(), 1u);
  RemoveMoveEntry(&entries, MakeMove(0, 0));
  ASSERT_EQ(entries.size(), 1u);
  RemoveMoveEntry(&entries, ParseMove("a1a8"));
  EXPECT_TRUE(entries.empty());
}

TEST(KingOnlyDefenceSearchStep, MovesFromTheEighthRankOverAWhitePawnArePassedOver) {
  const TChessboard reference = Reference("8/8/8/8/8/8/8/k6K w");
  TMoveEntryArray entries;
  // Every king step leaves e8 above the e7 pawn: none is asked.
  TRootBoard over("4k3/4P3/8/8/8/8/8/Q3K3 b", 2);
  ASSERT_TRUE(over.IsSetUp());
  UseSearchLayerHooks(over.get());
  EXPECT_TRUE(KingOnlyDefenceSearchStep(over.get(), 2, &entries, &reference, false, false));
  EXPECT_TRUE(entries.empty());
  // With the pawn on e6 the steps must be answered, and White's last ply
  // neither wins a queen nor restores the reference.
  TRootBoard free("4k3/8/4P3/8/8/8/8/Q3K3 b", 2);
  ASSERT_TRUE(free.IsSetUp());
  UseSearchLayerHooks(free.get());
  EXPECT_FALSE(KingOnlyDefenceSearchStep(free.get(), 2, &entries, &reference, false, false));
  EXPECT_TRUE(entries.empty());
  // No plies: false; no legal move: true.
  EXPECT_FALSE(KingOnlyDefenceSearchStep(free.get(), 0, &entries, &reference, false, false));
  TRootBoard stalemate("7k/5Q2/6K1/8/8/8/8/8 b", 2);
  UseSearchLayerHooks(stalemate.get());
  EXPECT_TRUE(KingOnlyDefenceSearchStep(stalemate.get(), 2, &entries, &reference, false, true));
}

TEST(AnalyseBlackPawnBreakthroughStep, ARookOnTheFirstRankStopsThePawn) {
  // Rg1-a1 stops the a2 pawn: the king's one step Kh7 is met by Rh1#.
  TRootBoard b("7k/5K2/8/8/8/8/p7/6R1 w", 15);
  ASSERT_TRUE(b.IsSetUp());
  UseSearchLayerHooks(b.get());
  TShortSquareList known{}, stoppers{};
  std::uint8_t rook = 0;
  EXPECT_TRUE(AnalyseBlackPawnBreakthrough(b.get(), 0, 1, &known, &stoppers, &rook, 0, 0));
  EXPECT_EQ(rook, movetest::Sq("g1"));
  // The rook step switched off: the pawn breaks through.
  EXPECT_FALSE(AnalyseBlackPawnBreakthrough(b.get(), 0, 1, &known, &stoppers, &rook, -1, 0));
  EXPECT_EQ(rook, NO_SQUARE);
  // The walk alone keeps an out square it is handed.
  rook = 7;
  EXPECT_FALSE(AnalyseBlackPawnBreakthroughStep(b.get(), 0, 1, &known, &stoppers, &rook, -1, 0));
  EXPECT_EQ(rook, 7);
}

}  // namespace
