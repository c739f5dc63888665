#include <gtest/gtest.h>

#include "board/attacker_lists.h"
#include "move_test_helpers.h"
#include "not_known_hooks.h"
#include "predicates/position_predicate_services.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

TEST(PositionPredicateServices, SafeMoveOfABlackMan) {
  const struct {
    const char* fen;
    const char* man;
    bool capturesOnly;
    bool safe;
  } rows[] = {
      // A rook with only quiet moves has none that captures.
      {"k7/8/8/8/3r4/8/8/1R5K b", "d4", false, true},
      {"k7/8/8/8/3r4/8/8/1R5K b", "d4", true, false},
      // e5-e4 lets the king take the pawn for free; guarded by d5 it is safe.
      {"4k3/8/8/4p3/8/5K2/8/R7 b", "e5", false, false},
      {"4k3/8/8/3pp3/8/5K2/8/R7 b", "e5", false, true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(HasSafeBlackMoveOfFigure(b.get(), Sq(row.man), row.capturesOnly), row.safe) << row.fen;
  }
  // The en-passant capture counts as a capture.
  TRootBoard root("4k3/8/8/8/3p4/8/4P3/4K3 w");
  ASSERT_TRUE(root.IsSetUp());
  EXPECT_TRUE(HasSafeBlackMoveOfFigure(PlayLineByHand(root.get(), {"e2e4"}), Sq("d4"), true));
  TRootBoard quiet("4k3/8/8/8/3pP3/8/8/4K3 b");
  ASSERT_TRUE(quiet.IsSetUp());
  EXPECT_FALSE(HasSafeBlackMoveOfFigure(quiet.get(), Sq("d4"), true));
}

bool AlwaysMate(TChessboard*) { return true; }

TEST(PositionPredicateServices, DoubtfulMoveCountsAsSafe) {
  // White mates in one after every move, so only a move make-move calls
  // doubtful counts: Rxe2 leaving White a bare king is one.
  TSearchHookTables hooks = matehooks::NotKnownHooks();
  hooks.m_ShortMates.IsWhiteMateInOne = AlwaysMate;
  const TSearchHooks pointers = hooks.Pointers();
  for (const bool bareKing : {true, false}) {
    TRootBoard b(bareKing ? "4r2k/8/8/8/8/8/4N3/K7 b" : "4r2k/8/8/8/8/8/4N3/KQ6 b");
    ASSERT_TRUE(b.IsSetUp());
    b->m_pSearchContext->m_Hooks = pointers;
    EXPECT_EQ(HasSafeBlackMoveOfFigure(b.get(), Sq("e8"), true), bareKing);
  }
}

TEST(PositionPredicateServices, CheapestTakerOfAnExchangeList) {
  // The knight on e2 is pinned by the e5 rook, the man that moves away.
  const struct {
    const char* fen;
    std::uint8_t taker;
  } rows[] = {
      {"7k/8/8/4r3/8/8/4N3/4K3 w", static_cast<std::uint8_t>(Sq("e2"))},
      // The queen behind the rook keeps the pin when the rook leaves.
      {"4q2k/8/8/4r3/8/8/4N3/4K3 w", NO_SQUARE},
      // An unpinned bishop is cheaper than the rook.
      {"7k/8/8/8/8/2B5/8/K2R4 w", static_cast<std::uint8_t>(Sq("c3"))},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    TAttackerList list;
    const std::uint8_t n = ListWhiteAttackersForExchange(b.get(), 3, 3, list);
    EXPECT_EQ(PickCheapestWhiteAttacker(b.get(), list, n, Sq("e5")), row.taker) << row.fen;
  }
}

TEST(PositionPredicateServices, LastWhiteMoveAndTheBlackQueen) {
  const struct {
    const char* fen;
    const char* move;
    bool exposed;
  } rows[] = {
      // The rook steps where the queen attacks it.
      {"3q3k/8/8/8/8/8/8/R3K3 w", "a1a5", true},
      // The knight leaves the d-file: the queen sees the rook behind it.
      {"3q3k/8/8/8/3N4/8/8/3RK3 w", "d4b3", true},
      {"3q3k/8/8/8/3N4/8/8/4K3 w", "d4b3", false},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    EXPECT_EQ(DoesLastMoveExposeToBlackQueen(PlayLineByHand(root.get(), {row.move})), row.exposed) << row.fen;
  }
}

TEST(PositionPredicateServices, BlackQueenLineOpened) {
  const struct {
    const char* fen;
    const char* move;
    bool opened;
  } rows[] = {
      // The knight leaves e5, on the queen's diagonal, and White takes the
      // queen for free; the rook on d4 between them does not matter.
      {"4k3/8/8/4n3/3r4/2q5/3P4/2R1K3 b", "e5c6", true},
      // The king's square e8 is on none of her diagonals.
      {"4k3/8/8/4n3/3r4/2q5/3P4/2R1K3 b", "e8f7", false},
      // On her diagonal, but the bishop would take back.
      {"4k3/8/8/4n3/1b1r4/2q5/3P4/4K3 b", "e5c6", false},
      // Two queens: no single queen line.
      {"4k3/8/8/4n3/3r4/2q5/3P4/q1R1K3 b", "e5c6", false},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    EXPECT_EQ(IsBlackQueenLineOpenedByLastMove(PlayLineByHand(root.get(), {row.move})), row.opened) << row.fen;
  }
}

}  // namespace
