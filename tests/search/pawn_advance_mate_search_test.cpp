#include "search/pawn_advance_mate_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"

namespace {

using movetest::TRootBoard;

TEST(FindMateByPawnAdvances, KnownPositions) {
  struct {
    const char* fen;
    int plies;
    bool mates;
    const char* why;
  } const cases[] = {
      {"7k/5P2/6K1/8/8/8/8/8 w", 1, true, "f8=Q mates at once"},
      {"7k/8/5K2/8/8/8/8/R7 w", 1, false, "Ra8+ leaves h7"},
      {"7k/8/5K2/8/8/8/8/R7 w", 3, true, "Kf7 Kh7 Rh1 mate"},
      {"7k/8/6KP/8/8/8/8/8 w", 3, false, "h7 is stalemate, no mate in two"},
      {"k7/8/8/8/8/8/8/7K w", 5, false, "two bare kings"},
  };
  for (const auto& c : cases) {
    TRootBoard root(c.fen, c.plies);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    EXPECT_EQ(FindMateByPawnAdvances(root.get(), c.plies), c.mates) << c.why << ": " << c.fen;
    EXPECT_EQ(materef::WhiteMatesWithin(root.get(), c.plies), c.mates) << "reference: " << c.fen;
  }
}

// Full width over every Black reply: it agrees with the rules-only
// reference, and a mate it reports is always one.
TEST(FindMateByPawnAdvances, AgreesWithTheReferenceOnRandomPositions) {
  matepos::TMatePositionSource source(9127, {2, 5});
  TRootBoard root;
  int mates = 0;
  for (int i = 0; i < 120; ++i) {
    const int plies = 1 + 2 * (i % 3);
    TChessboard* b = source.Next(root, plies);
    const std::string fen = matepos::Describe(b);
    unsigned char before[sizeof(TChessboard)];
    std::memcpy(before, b, sizeof before);
    const bool found = FindMateByPawnAdvances(b, plies);
    EXPECT_EQ(std::memcmp(before, b, sizeof before), 0) << "board changed: " << fen;
    const bool reference = materef::WhiteMatesWithin(b, plies);
    EXPECT_EQ(found, reference) << plies << " plies: " << fen;
    mates += reference ? 1 : 0;
  }
  EXPECT_GT(mates, 5) << "the set should hold some mates";
}

TEST(FindMateByPawnAdvances, TheBudgetBoundsTheSearch) {
  // Mate in two (Kf7 Kh7 Rh1), not in one; a budget larger than the
  // board's plies finds no more than the board allows.
  TRootBoard root("7k/8/5K2/8/8/8/8/R7 w", 3);
  ASSERT_TRUE(root.IsSetUp());
  EXPECT_FALSE(FindMateByPawnAdvances(root.get(), 1));
  EXPECT_TRUE(FindMateByPawnAdvances(root.get(), 3));
  TRootBoard shallow("7k/8/5K2/8/8/8/8/R7 w", 1);
  ASSERT_TRUE(shallow.IsSetUp());
  EXPECT_FALSE(FindMateByPawnAdvances(shallow.get(), 5));
}

}  // namespace
