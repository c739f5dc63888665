#include "heuristics/common/pass_first_predicates.h"

#include <gtest/gtest.h>

#include <cstring>

#include "heuristics/relaxation/relaxation_analyses.h"
#include "move_test_helpers.h"
#include "predicates/uncapturable_checks.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// A side in check cannot pass: the questions that would need Black to pass
// answer "no" at once, where asking again would never end. The same men
// without the check are asked after the pass.
TEST(PassFirstPredicates, BlackInCheckCannotPassFirst) {
  const struct {
    const char* fen;
    bool checkOntoSafeSquare, manChecks, whiteChecks;
    int mobileWhiteMen;
  } rows[] = {
      // The rook on e2 checks the king on e8: no pass, nothing asked.
      {"4k3/8/8/8/8/8/4R3/4K3 b", false, false, false, 0},
      // The king on d8 is not in check: after Black's pass Rd2+ is safe.
      {"3k4/8/8/8/8/8/4R3/4K3 b", true, true, true, 2},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    std::uint8_t before[64];
    std::memcpy(before, b->m_ucSquares, 64);
    EXPECT_EQ(HasWhiteCheckOntoSafeSquare(b.get()), row.checkOntoSafeSquare) << row.fen;
    EXPECT_EQ(CanWhiteManGiveSafeCheck(b.get(), Sq("e2")), row.manChecks) << row.fen;
    EXPECT_EQ(HasWhiteMoveGivingCheck(b.get()), row.whiteChecks) << row.fen;
    EXPECT_EQ(CountMobileWhiteMen(b.get()), row.mobileWhiteMen) << row.fen;
    EXPECT_EQ(std::memcmp(before, b->m_ucSquares, 64), 0) << row.fen;
  }
}

TEST(PassFirstPredicates, CountsBlackMenWithSafeMoves) {
  const struct {
    const char* fen;
    int safe;      // CountBlackMenWithSafeMove
    int freeSafe;  // CountFreeBlackFiguresWithSafeMove
    int mobile;    // HasMobileBlackFigure
  } rows[] = {
      // King, rook and knight all move safely: the count ends at two.
      {"k7/8/1r3n2/8/8/8/8/4K3 b", 2, 2, 1},
      // The pawn is never asked; the king walks.
      {"k7/p7/8/8/8/8/8/4K3 b", 1, 0, 0},
      // Stalemate: nobody moves.
      {"k7/2Q5/8/8/8/8/8/4K3 b", 0, 0, 0},
      // The knight on b7 is pinned by the bishop: it has no legal move.
      {"k7/1n6/8/8/8/8/8/4K2B b", 1, 0, 0},
      // A capture-only pawn that can take on b1 counts as a figure.
      {"k7/8/8/8/8/8/x7/1R2K3 b", 2, 1, 1},
      // White to move: asked after White's pass.
      {"k7/8/1r6/8/8/8/8/4K3 w", 2, 1, 1},
      // White passes in check: the pinned knight giving it counts.
      {"4k3/8/8/8/4n3/8/5K2/4R3 w", 2, 1, 1},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CountBlackMenWithSafeMove(b.get()), row.safe) << row.fen;
    EXPECT_EQ(CountFreeBlackFiguresWithSafeMove(b.get()), row.freeSafe) << row.fen;
    EXPECT_EQ(HasMobileBlackFigure(b.get()), row.mobile) << row.fen;
  }
}

TEST(PassFirstPredicates, ListsMobileBlackMenOnce) {
  TRootBoard b("k7/8/1r6/8/8/8/8/4K3 w");
  ASSERT_TRUE(b.IsSetUp());
  TShortSquareList list;
  list.Clear();
  list.Add(static_cast<std::uint8_t>(Sq("b6")));
  EXPECT_EQ(ListMobileBlackMen(b.get(), &list), 2);
  ASSERT_EQ(list.m_ucCount, 2);
  EXPECT_TRUE(list.Contains(static_cast<std::uint8_t>(Sq("a8"))));
  EXPECT_TRUE(list.Contains(static_cast<std::uint8_t>(Sq("b6"))));
  // Without a list only the count.
  EXPECT_EQ(ListMobileBlackMen(b.get(), nullptr), 2);
}

TEST(PassFirstPredicates, WhiteCheckOntoSafeSquare) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      // No White check at all.
      {"k7/8/8/8/8/8/8/K7 w", false},
      // Rb8+ is taken by the king; Ra1+ stands safe.
      {"k7/8/8/8/8/8/8/1R5K w", true},
      // Both checks, Ra7+ and Rb8+, land next to the king, unguarded.
      {"k7/1R6/8/8/8/8/8/7K w", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(HasWhiteCheckOntoSafeSquare(b.get()), row.expected) << row.fen;
  }
}

}  // namespace
