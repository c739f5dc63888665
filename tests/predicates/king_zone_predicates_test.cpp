#include <gtest/gtest.h>

#include <string>

#include "board/king_zone_predicates.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "brute_force_attacks.h"
#include "move_test_helpers.h"
#include "predicates/kept_blocked_removal.h"
#include "predicates/king_zone_guards.h"
#include "random_positions.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(KingZoneCounts, FreeRingAgreesWithWhiteAttacks) {
  TRandomPositions positions(0x2130);
  TRootBoard board;
  for (int i = 0; i < 2000; ++i) {
    const std::string fen = positions.Next(*board.get(), true);
    const int king = board->BlackKingSquare();
    int expected = 0;
    for (int s = 0; s < 64; ++s)
      if (KingDistance(s, king) == 2 && !IsBlack(board->m_ucSquares[s]) && !brute::IsAttackedBy(*board.get(), s, true))
        ++expected;
    ASSERT_EQ(CountFreeSquaresTwoFromBlackKing(board.get()), expected) << fen;
  }
}

TEST(KingZoneCounts, TableOfBoxes) {
  // On rank index 4 the king looks three ranks down: e2 counts.
  TRootBoard rank4("8/8/8/4k3/8/8/4P3/K7 w");
  ASSERT_TRUE(rank4.IsSetUp());
  EXPECT_EQ(CountWhitePawnsBelowBlackKing(rank4.get()), 1);
  TRootBoard rank5("8/8/4k3/8/8/8/4P3/K7 w");
  ASSERT_TRUE(rank5.IsSetUp());
  EXPECT_EQ(CountWhitePawnsBelowBlackKing(rank5.get()), 0);
  // Black pawns within two and within one of the king.
  TRootBoard pawns("8/2p5/4k3/4p3/6p1/8/8/K7 w");
  ASSERT_TRUE(pawns.IsSetUp());
  EXPECT_EQ(CountBlackPawnsNearBlackKing(pawns.get()), 3);
  EXPECT_EQ(CountBlackPawnsAroundBlackKing(pawns.get()), 1);
  // Seventh-rank pawns that can move: a7 (free), g7 (takes h8); d7 is
  // blocked with nothing to take.
  TRootBoard seventh("3r2nb/P2P2P1/8/8/8/8/8/K6k w");
  ASSERT_TRUE(seventh.IsSetUp());
  EXPECT_EQ(CountWhitePawnsReadyToPromote(seventh.get()), 2);
  // Two distinct Black rooks bear on the White king's squares; queens do not count.
  TRootBoard rooks("4k3/8/8/8/8/8/r7/q3K2r w");
  ASSERT_TRUE(rooks.IsSetUp());
  EXPECT_EQ(CountBlackRooksAroundWhiteKing(rooks.get()), 2);
  // The a6 rook is the first man seen from d6, e6 and f6; the a4 queen does not count.
  TRootBoard sighted("8/8/R7/4k3/Q7/8/8/K7 w");
  ASSERT_TRUE(sighted.IsSetUp());
  EXPECT_EQ(CountRookSightedKingNeighbours(sighted.get()), 3);
}

TEST(KingZoneGuards, GuardSetsAndTheLoneGuard) {
  // e7 is covered by the a7 rook and the f5 knight (and the d6 pawn, left
  // out); d7 and f7 by the rook.
  TRootBoard b("4k3/R7/3P4/5N2/8/8/8/K7 w");
  ASSERT_TRUE(b.IsSetUp());
  TShortSquareList set;
  ListWhiteGuardsOfBlackKingZone(b.get(), &set);
  ASSERT_EQ(set.m_ucCount, 2);
  EXPECT_TRUE(set.Contains(static_cast<std::uint8_t>(Sq("a7"))));
  EXPECT_TRUE(set.Contains(static_cast<std::uint8_t>(Sq("f5"))));
  ListWhiteLineGuardsOfBlackKingZone(b.get(), &set);
  ASSERT_EQ(set.m_ucCount, 1);
  EXPECT_EQ(set.m_ucSquares[0], Sq("a7"));

  // e7 guarded by the knight alone, which the g6 pawn attacks.
  TRootBoard lone("4k3/8/6p1/5N2/8/8/8/K7 w");
  ASSERT_TRUE(lone.IsSetUp());
  FindLoneAttackableGuardOfKingZone(lone.get(), &set);
  ASSERT_EQ(set.m_ucCount, 1);
  EXPECT_EQ(set.m_ucSquares[0], Sq("f5"));
  EXPECT_TRUE(CanBlackTakeListedMan(lone.get(), set));
  // A square guarded twice is passed over, however weak the guards.
  TRootBoard twice("4k3/8/2N3p1/5N2/8/8/8/K7 w");
  ASSERT_TRUE(twice.IsSetUp());
  FindLoneAttackableGuardOfKingZone(twice.get(), &set);
  EXPECT_EQ(set.m_ucCount, 0);
  // Nobody attacks the lone guard: nothing listed, nothing to take.
  TRootBoard safe("4k3/8/8/5N2/8/8/8/K7 w");
  ASSERT_TRUE(safe.IsSetUp());
  FindLoneAttackableGuardOfKingZone(safe.get(), &set);
  EXPECT_EQ(set.m_ucCount, 0);
  set.Add(static_cast<std::uint8_t>(Sq("f5")));
  EXPECT_FALSE(CanBlackTakeListedMan(safe.get(), set));
}

TEST(CanWhiteHeavyPieceReachBlackKing, RooksAndQueens) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      // A rook two files away on the king's rank, whatever stands between.
      {"2Rnk3/8/8/8/8/8/8/K7 w", true},
      // On a neighbouring file with the way up free, or blocked.
      {"4k3/8/8/8/8/8/8/K2R4 w", true},
      {"4k3/8/8/8/3p4/8/8/K2R4 w", false},
      // A queen walking diagonally to a square next to the king.
      {"4k3/8/8/8/Q7/8/8/K7 w", true},
      {"4k3/8/2p5/8/Q7/8/8/K7 w", false},
      // No rook or queen.
      {"4k3/8/8/8/8/8/8/KB6 w", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CanWhiteHeavyPieceReachBlackKing(b.get()), row.expected) << row.fen;
  }
}

TEST(IsBlackKingWedgedIn, PawnAndBishopWedges) {
  const struct {
    const char* fen;
    int expected;
  } rows[] = {
      // The pawn wedge around e5.
      {"8/8/3p1p2/3PkP2/4P3/4K3/8/8 w", 1},
      // A Black pawn above the king on its file spoils it.
      {"8/4p3/3p1p2/3PkP2/4P3/4K3/8/8 w", 0},
      // Next to the edge (b5) the wedge holds as well.
      {"8/8/p1p5/PkP5/1P6/1K6/8/8 w", 1},
      // The bishop wedge: g5 beside the h5 king at the edge, the White king next to it.
      {"8/8/8/6Bk/5K2/8/8/8 w", 1},
      // The g8 rook can take the bishop.
      {"6r1/8/8/6Bk/5K2/8/8/8 w", 0},
      // The White king not next to the bishop.
      {"8/8/8/6Bk/8/8/8/4K3 w", 0},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(IsBlackKingWedgedIn(b.get()), row.expected) << row.fen;
  }
}

class KeptBlockedPairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Board.Set("7k/8/8/8/3n4/2b5/8/K7 w"));
    auto& state = m_Board->m_pSearchContext->m_State;
    m_Board->m_uiSpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
    state->m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount = 2;
    const std::uint8_t squares[2] = {static_cast<std::uint8_t>(Sq("c3")), static_cast<std::uint8_t>(Sq("d4"))};
    for (int i = 0; i < 2; ++i) {
      m_Board->m_ucKeptBlockedSquares[i] = squares[i];
      state->m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i] = squares[i];
      state->m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedRootSquares[i] = squares[i];
    }
  }
  std::uint8_t Count() {
    return m_Board->m_pSearchContext->m_State->m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount;
  }

  TRootBoard m_Board;
};

TEST_F(KeptBlockedPairTest, BothSquaresEmptyTheListAndSwitchOff) {
  const std::uint8_t pair[2] = {static_cast<std::uint8_t>(Sq("d4")), static_cast<std::uint8_t>(Sq("c3"))};
  RemoveKeptBlockedSquaresPair(m_Board.get(), pair);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(m_Board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK, 0u);
}

TEST_F(KeptBlockedPairTest, OneSquareMovesTheRestUp) {
  const std::uint8_t pair[2] = {static_cast<std::uint8_t>(Sq("c3")), 200};
  RemoveKeptBlockedSquaresPair(m_Board.get(), pair);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(m_Board->m_ucKeptBlockedSquares[0], Sq("d4"));
  EXPECT_EQ(m_Board->m_pSearchContext->m_State->m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[0],
            Sq("d4"));
  EXPECT_NE(m_Board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK, 0u);
}

TEST_F(KeptBlockedPairTest, AbsentPairComesFromTheTrackedPieceUnderSeaSnake) {
  auto& state = m_Board->m_pSearchContext->m_State;
  state->m_HeuristicLine.m_Tracking.m_ucTrackedPiece[0] = static_cast<std::uint8_t>(Sq("d4"));
  state->m_HeuristicLine.m_Tracking.m_ucTrackedPiece[1] = static_cast<std::uint8_t>(Sq("h1"));
  RemoveKeptBlockedSquaresPair(m_Board.get(), nullptr);
  EXPECT_EQ(Count(), 2);  // SH_SEASNAKE off: nothing
  m_Board->m_uiSpecialHeuristics |= SH_SEASNAKE;
  RemoveKeptBlockedSquaresPair(m_Board.get(), nullptr);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(m_Board->m_ucKeptBlockedSquares[0], Sq("c3"));
}

TEST_F(KeptBlockedPairTest, NothingWithoutTheHeuristic) {
  m_Board->m_uiSpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
  const std::uint8_t pair[2] = {static_cast<std::uint8_t>(Sq("c3")), static_cast<std::uint8_t>(Sq("d4"))};
  RemoveKeptBlockedSquaresPair(m_Board.get(), pair);
  EXPECT_EQ(Count(), 2);
}

}  // namespace
