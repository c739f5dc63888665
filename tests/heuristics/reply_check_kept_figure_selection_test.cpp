// The choice of the Black figures SH_DONTLETFIGUREUNBLOCK keeps blocked, the
// tests it asks, and the material, pin and king-zone predicates of the
// per-reply checks that the filter and the choice ask too.

#include <gtest/gtest.h>

#include "board/special_heuristic_bits.h"
#include "heuristics/common/choice_material_predicates.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/king_zone_attack_balance.h"
#include "heuristics/reply_checks/dynamic_kept_figures.h"
#include "heuristics/reply_checks/kept_figure_selection.h"
#include "heuristics/reply_checks/kept_figure_selection_tests.h"
#include "move_test_helpers.h"
#include "search/search_layer_hooks.h"

namespace {

using namespace reply_checks;
using movetest::Sq;
using movetest::TRootBoard;

struct TBoard : TRootBoard {
  TBoard(const char* fen, int plies) : TRootBoard(fen, plies) { UseSearchLayerHooks(get()); }
};

TEST(KeptFigureChoice, ChoosesTheBoxedFiguresAndRecordsTheRoot) {
  // The rook on a8 cannot move; the knight beside it can.
  TBoard board("rn5k/pp6/8/8/8/8/6Q1/K7 w", 9);
  ASSERT_TRUE(board.IsSetUp());
  std::uint8_t out[8];
  ASSERT_EQ(FindFiguresNotToUnblock(board.get(), out, false), 1);
  EXPECT_EQ(out[0], Sq("a8"));
  const THeuristicParameters& p = HeuristicParameters(StateOf(board.get()));
  EXPECT_TRUE(p.m_bLockedAtRoot);
  EXPECT_EQ(p.m_ucLockedFigureCount, 1);
  EXPECT_EQ(p.m_ucLockedBlackRooks, 1);
  EXPECT_EQ(p.m_ucLockedBlackKnights, 0);
  EXPECT_EQ(p.m_Relaxation.m_ucFreeBlackFiguresAtRoot, 1);
  // Without Black figures nothing is chosen.
  TBoard bare("7k/pp6/8/8/8/8/6Q1/K7 w", 9);
  ASSERT_TRUE(bare.IsSetUp());
  EXPECT_EQ(FindFiguresNotToUnblock(bare.get(), out, false), 0);
}

TEST(KeptFigureChoice, SetAndDropKnights) {
  TBoard board("rn5k/pp6/8/8/8/8/6Q1/K7 w", 9);
  ASSERT_TRUE(board.IsSetUp());
  const std::uint8_t squares[] = {static_cast<std::uint8_t>(Sq("a8")), static_cast<std::uint8_t>(Sq("b8"))};
  board->m_ucSearchMode = 2;
  SetFiguresNotToUnblock(board.get(), 2, squares);
  EXPECT_EQ(board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK, 0u);
  board->m_ucSearchMode = 1;
  SetFiguresNotToUnblock(board.get(), 2, squares);
  EXPECT_NE(board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK, 0u);
  EXPECT_EQ(board->m_ucKeptBlockedSquares[1], Sq("b8"));
  EXPECT_TRUE(StateOf(board.get()).m_HeuristicLine.m_KeptBlocked.m_bKeptBlockedSetAtRoot);
  std::uint8_t list[8] = {static_cast<std::uint8_t>(Sq("a8")), static_cast<std::uint8_t>(Sq("b8"))};
  std::uint8_t count = 2;
  DropFarthestListedKnight(board.get(), list, &count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(list[0], Sq("a8"));
}

TEST(KeptFigureChoice, SelectionTests) {
  TBlockedFlags blocked{};
  TBoard board("8/8/8/3qb3/3b4/8/8/K6k w", 9);
  ASSERT_TRUE(board.IsSetUp());
  blocked[Sq("d4")] = 1;  // a blocked bishop next to the queen: worth less
  EXPECT_FALSE(IsNextToBlockedFigureOfEqualValue(board.get(), Sq("d5"), blocked));
  TBoard rook("8/8/8/3rb3/8/8/8/K6k w", 9);
  ASSERT_TRUE(rook.IsSetUp());
  TBlockedFlags rookBlocked{};
  rookBlocked[Sq("d5")] = 1;  // a blocked rook beside the bishop
  EXPECT_TRUE(IsNextToBlockedFigureOfEqualValue(rook.get(), Sq("e5"), rookBlocked));
  TBoard enclosed("7k/8/8/8/8/8/p7/r1n3K1 w", 9);
  ASSERT_TRUE(enclosed.IsSetUp());
  EXPECT_TRUE(IsRookEnclosedByBlackMen(enclosed.get(), 0, 0));
  TBoard open("7k/8/8/8/8/8/p7/r5K1 w", 9);
  ASSERT_TRUE(open.IsSetUp());
  EXPECT_FALSE(IsRookEnclosedByBlackMen(open.get(), 0, 0));
  // A pinned figure goes nowhere.
  TBoard pinned("4k3/4r3/8/8/8/8/8/K3R3 b", 8);
  ASSERT_TRUE(pinned.IsSetUp());
  EXPECT_EQ(ListBlackFigureDestinations(pinned.get(), Sq("e7")).m_ucCount, 6);  // along the file only
  TBoard diagonal("4k3/3b4/8/8/B7/8/8/K7 b", 8);
  ASSERT_TRUE(diagonal.IsSetUp());
  EXPECT_EQ(ListBlackFigureDestinations(diagonal.get(), Sq("d7")).m_ucCount, 3);
  TBoard knight("4k3/3n4/8/8/B7/8/8/K7 b", 8);
  ASSERT_TRUE(knight.IsSetUp());
  EXPECT_EQ(ListBlackFigureDestinations(knight.get(), Sq("d7")).m_ucCount, 0);
  TMove defence{};
  TBoard stalemate("k7/8/1Q6/8/8/8/8/6K1 b", 8);
  ASSERT_TRUE(stalemate.IsSetUp());
  EXPECT_EQ(FindSingleBlackDefenceBeyondChecks(stalemate.get(), &defence), 0);
  TBoard mated("k7/1Q6/1K6/8/8/8/8/8 b", 8);
  ASSERT_TRUE(mated.IsSetUp());
  mated->m_cBlackKingChecker = static_cast<std::int8_t>(Sq("b7"));
  EXPECT_EQ(FindSingleBlackDefenceBeyondChecks(mated.get(), &defence), 2);
  // With no ply left no reply is made: mated in check, else no defence.
  TBoard noPly("k7/1Q6/1K6/8/8/8/8/8 b", 0);
  ASSERT_TRUE(noPly.IsSetUp());
  noPly->m_cBlackKingChecker = static_cast<std::int8_t>(Sq("b7"));
  EXPECT_EQ(FindSingleBlackDefenceBeyondChecks(noPly.get(), &defence), 2);
  noPly->m_cBlackKingChecker = CHECKER_NONE;
  EXPECT_EQ(FindSingleBlackDefenceBeyondChecks(noPly.get(), &defence), 0);
  TBoard onePly("k7/8/1K6/8/8/8/8/7R w", 1);
  ASSERT_TRUE(onePly.IsSetUp());
  EXPECT_FALSE(FindForcingWhiteLine(onePly.get(), &defence));
  TBoard pawns("8/8/8/8/8/3P4/2p5/K6k w", 9);
  ASSERT_TRUE(pawns.IsSetUp());
  EXPECT_FALSE(IsPawnBetweenSquares(pawns.get(), 2, 1, 3, 2));  // neighbours
  EXPECT_TRUE(IsPawnBetweenSquares(pawns.get(), 1, 0, 4, 3));
  // Squares on no common line have no pawn between them; a walk from one
  // toward the other would leave the board (h1 toward a knight's jump).
  EXPECT_FALSE(IsPawnBetweenSquares(pawns.get(), 7, 0, 5, 1));
  EXPECT_FALSE(IsPawnBetweenSquares(pawns.get(), 1, 0, 3, 3));
}

TEST(ChoiceMaterialPredicates, Rows) {
  TBoard bishops("7k/8/8/8/p7/8/3B4/K1B5 w", 9);
  ASSERT_TRUE(bishops.IsSetUp());
  EXPECT_TRUE(HasOnlySameColouredWhiteBishops(bishops.get()));
  TBoard bPawn("7k/8/8/8/1p6/8/3B4/K1B5 w", 9);
  ASSERT_TRUE(bPawn.IsSetUp());
  EXPECT_FALSE(HasOnlySameColouredWhiteBishops(bPawn.get()));
  TBoard pinned("4k3/4r3/8/8/8/8/4Q3/4K3 w", 9);
  ASSERT_TRUE(pinned.IsSetUp());
  TShortSquareList list{};
  CollectPinnedWhitePieces(pinned.get(), &list);
  EXPECT_EQ(list.m_ucCount, 0);  // a queen is never listed
  TBoard king("8/8/8/4k3/3p4/8/8/K7 w", 9);
  ASSERT_TRUE(king.IsSetUp());
  EXPECT_FALSE(IsBlackKingNearOwnAdvancedPawn(king.get()));
  TBoard pawn("4k3/3p4/8/8/B7/8/8/K7 w", 9);  // the push would expose the king
  ASSERT_TRUE(pawn.IsSetUp());
  EXPECT_TRUE(CanAnyBlackPawnMove(pawn.get()));
  TBoard diagonal("7k/8/8/8/8/8/8/K7 w", 9);
  ASSERT_TRUE(diagonal.IsSetUp());
  EXPECT_EQ(CountDiagonalMobility(diagonal.get(), Sq("a1")), 7);  // the Black king's square counts
}

TEST(KingZoneAttackBalance, Rows) {
  // Qh5-f7+ is guarded by the bishop: it counts; the knight's check on e6
  // does not, the pawn takes there.
  TBoard checks("4k3/3p4/8/7Q/2B5/8/8/K7 w", 9);
  ASSERT_TRUE(checks.IsSetUp());
  EXPECT_GE(CountUncapturableWhiteChecks(checks.get()), 1);
  // Black to move and in check: no pass, no count.
  TBoard inCheck("4k3/8/8/8/8/8/4R3/K7 b", 8);
  ASSERT_TRUE(inCheck.IsSetUp());
  inCheck->m_cBlackKingChecker = static_cast<std::int8_t>(Sq("e2"));
  EXPECT_EQ(CountUncapturableWhiteChecks(inCheck.get()), 0);
  // A square only a Black pawn could reach by a push is not reached.
  TBoard push("4k3/8/4p3/8/8/8/8/K7 b", 8);
  ASSERT_TRUE(push.IsSetUp());
  EXPECT_FALSE(CanBlackMoveToSquareSafely(push.get(), 4, 4));
}

}  // namespace
