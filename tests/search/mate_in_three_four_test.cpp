/*
 * Compares the solvers for mates in three and four moves with a plain minimax reference, on random
 * positions and on a short table. The reference is wrapped to take a board alone, so refcheck::Run
 * can call it beside the solver. Where the count of mates is checked, its floor keeps two answers
 * of "no mate" throughout from passing as agreement.
 */
#include <gtest/gtest.h>

#include "mate_positions.h"
#include "mate_reference.h"
#include "reference_check.h"
#include "search/mate_in_three_four.h"

namespace {

using movetest::TRootBoard;

using materef::Capped;
// A mate in n White moves takes 2n - 1 plies: 5 for three moves, 7 for four. Capped fits the depth
// to boards with fewer plies, which WhiteMatesWithin must not search so deep.
bool ReferenceMateInThree(TChessboard* b) { return materef::WhiteMatesWithin(b, Capped(b, 5)); }
bool ReferenceMateInFour(TChessboard* b) { return materef::WhiteMatesWithin(b, Capped(b, 7)); }

TEST(IsWhiteMateInThree, AgreesWithTheReferenceOnRandomPositions) {
  const int mates =
      refcheck::Run({IsWhiteMateInThree, ReferenceMateInThree, {5, 7, 3}, 1000, 5150, matepos::kLightMaterial});
  EXPECT_GT(mates, 1000 / refcheck::kScale / 3);
}

TEST(IsWhiteMateInThree, TwinAgreesWithoutHeuristics) {
  refcheck::Run({IsWhiteMateInThreeTwin, ReferenceMateInThree, {5, 5, 5}, 100, 8128, matepos::kLightMaterial});
}

TEST(IsWhiteMateInFour, AgreesWithTheReferenceOnRandomPositions) {
  const int mates =
      refcheck::Run({IsWhiteMateInFour, ReferenceMateInFour, {7, 9, 5}, 80, 6174, matepos::TMaterial{2, 3}});
  EXPECT_GT(mates, 80 / refcheck::kScale / 3);
}

// Published and classic short mates.
TEST(IsWhiteMateInThree, KnownPositions) {
  struct TRow {
    const char* fen;
    int plies;
    bool mate;
  };
  const TRow rows[] = {
      {"k7/8/2K5/8/8/8/8/7R w", 5, true},
      {"k7/8/8/3K4/8/8/8/7R w", 5, true},   // Kc6 Kb8 Kb6 Ka8 Rh8
      {"k7/8/8/3K4/8/8/8/7R w", 4, false},  // 4 plies ask for a mate within 3
      {"8/8/8/8/8/2k5/8/K6R w", 5, false},
  };
  for (const TRow& row : rows) {
    TRootBoard board(row.fen, row.plies);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    EXPECT_EQ(ReferenceMateInThree(board.get()), row.mate) << "reference: " << row.fen;
    EXPECT_EQ(IsWhiteMateInThree(board.get()), row.mate) << row.fen;
  }
}

}  // namespace
