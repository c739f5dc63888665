#include <gtest/gtest.h>

#include "mate_positions.h"
#include "mate_reference.h"
#include "reference_check.h"
#include "search/mate_in_three_by_check.h"
#include "search/mate_in_two.h"

namespace {

using movetest::TRootBoard;

using materef::Capped;
using materef::ReferenceMateInTwo;

TEST(IsWhiteMateInTwo, KnownPositions) {
  struct TRow {
    const char* fen;
    int plies;
    bool mate;
  };
  const TRow rows[] = {
      {"k7/8/2K5/8/8/8/8/7R w", 3, true},                                       // Kb6 and Rh8 mates
      {"k7/8/2K5/8/8/8/8/7R w", 1, false},                                      // no mate in one
      {"k7/8/8/3K4/8/8/8/7R w", 3, false}, {"7k/8/5K2/8/8/8/8/8 w", 3, false},  // bare kings
      {"k7/2K5/8/8/8/8/8/1Q6 w", 3, true},
  };
  for (const TRow& row : rows) {
    TRootBoard board(row.fen, row.plies);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    EXPECT_EQ(ReferenceMateInTwo(board.get()), row.mate) << "reference: " << row.fen;
    EXPECT_EQ(IsWhiteMateInTwo(board.get()), row.mate) << row.fen;
  }
}

TEST(IsWhiteMateInTwo, AgreesWithTheReferenceOnRandomPositions) {
  const int mates = refcheck::Run({IsWhiteMateInTwo, ReferenceMateInTwo, {3, 1, 5}, 5000, 31337, {}});
  EXPECT_GT(mates, 5000 / refcheck::kScale / 3);
}

// Qb6 leaves Black no move but gives no check: no mate.
TEST(IsWhiteMateInTwo, StalemateIsNoMate) {
  TRootBoard board("k7/8/3K4/8/8/8/8/1Q6 w", 1);
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_FALSE(materef::WhiteMatesWithin(board.get(), 1));
  EXPECT_FALSE(IsWhiteMateInTwo(board.get()));
}

// The restricted mate in three: never a mate the reference denies, and
// every mate in two found.
TEST(IsWhiteMateInThreeByCheckOnSecondMove, SoundAndFindsEveryMateInTwo) {
  matepos::TMatePositionSource source(99, matepos::kLightMaterial);
  TRootBoard root;
  for (int i = 0; i < 600 / refcheck::kScale; ++i) {
    TChessboard* b = source.Next(root, 5);
    const bool answer = IsWhiteMateInThreeByCheckOnSecondMove(b);
    if (answer) {
      ASSERT_TRUE(materef::WhiteMatesWithin(b, 5)) << matepos::Describe(b);
    } else {
      ASSERT_FALSE(materef::WhiteMatesWithin(b, 3)) << matepos::Describe(b);
    }
  }
}

}  // namespace
