#include <gtest/gtest.h>

#include <cstring>

#include "heuristics/sea_snake/pattern_analyses.h"
#include "heuristics/sea_snake/pattern_detection.h"
#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

bool SameBoard(const TChessboard& a, const TChessboard& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Positions without the pattern: too few plies, White in check, no minor
// piece or pawn, an open Black king. The detection finds nothing and leaves
// the board as it was (the kings close together included, where the White
// king is moved off for the analysis).
TEST(DetectSeaSnake, PositionsWithoutThePattern) {
  struct TRow {
    const char* fen;
    int plies;
    const char* what;
  } rows[] = {
      {"4n1rk/6p1/1P4Pp/4P2P/8/3p4/8/3K4 w", 13, "fourteen plies or fewer"},
      {"4n1rk/6p1/1P4Pp/4P2P/8/8/3p4/4K3 w", 21, "White in check"},
      {"7k/8/8/8/8/8/8/K6R w", 21, "no minor piece or pawn"},
      {"8/8/3k4/8/8/2N5/8/K7 w", 21, "the Black king in the open"},
      {"4n1rk/5Kp1/1P4Pp/4P2P/8/3p4/8/8 w", 21, "the kings close together"},
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen, row.plies);
    ASSERT_TRUE(b.IsSetUp()) << row.what;
    const TChessboard before = *b.get();
    sea_snake::TSeaSnakeAnalysis analysis;
    EXPECT_FALSE(sea_snake::DetectSeaSnake(b.get(), &analysis).Found()) << row.what;
    EXPECT_TRUE(SameBoard(before, *b.get())) << row.what;
  }
  TRootBoard few("4n1rk/6p1/1P4Pp/4P2P/8/3p4/8/3K4 w", 13);
  ASSERT_TRUE(few.IsSetUp());
  EXPECT_FALSE(sea_snake::IsSeaSnakeCandidate(few.get()));
  TRootBoard enough("4n1rk/6p1/1P4Pp/4P2P/8/3p4/8/3K4 w", 21);
  ASSERT_TRUE(enough.IsSetUp());
  EXPECT_TRUE(sea_snake::IsSeaSnakeCandidate(enough.get()));
}

TEST(FindWhiteKingRetreatSquare, FarSafeSquareBesideTwoTouchingNeighbours) {
  TRootBoard close("7k/8/5K2/8/8/8/8/8 w", 21);
  ASSERT_TRUE(close.IsSetUp());
  EXPECT_EQ(sea_snake::FindWhiteKingRetreatSquare(close.get()), Sq("a1"));
  // The rook covers the a-file and the second rank: b1 has no two touching
  // safe neighbours, b2 is covered, b3 is the first.
  TRootBoard covered("7k/8/5K2/8/8/8/r7/8 w", 21);
  ASSERT_TRUE(covered.IsSetUp());
  EXPECT_EQ(sea_snake::FindWhiteKingRetreatSquare(covered.get()), Sq("b3"));
  TRootBoard far("7k/8/8/8/8/8/8/K7 w", 21);
  ASSERT_TRUE(far.IsSetUp());
  EXPECT_EQ(sea_snake::FindWhiteKingRetreatSquare(far.get()), NO_SQUARE);
}

TEST(IsMateWithoutMan, MatesAndOpenedLines) {
  struct TRow {
    const char* fen;
    int plies;
    const char* square;
    std::uint8_t expected;
  } rows[] = {
      {"4r2k/6pp/8/8/8/8/8/R5K1 w", 3, "e8", 1},        // without the rook Ra8 mates
      {"4r2k/6pp/8/8/8/8/8/R5K1 w", 3, "g7", 0},        // the rook still guards the eighth rank
      {"k7/1p6/8/8/8/8/6Q1/K7 w", 3, "b7", NO_SQUARE},  // it would open the queen's diagonal
      {"k7/8/8/8/8/8/1p6/K7 w", 3, "b2", NO_SQUARE},    // White in check
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen, row.plies);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const TChessboard before = *b.get();
    EXPECT_EQ(sea_snake::IsMateWithoutMan(b.get(), Sq(row.square)), row.expected) << row.fen << " " << row.square;
    EXPECT_TRUE(SameBoard(before, *b.get())) << row.fen;
  }
}

TEST(SeaSnakeAnalyses, MobileFiguresFreeStepsAndActivePawns) {
  TRootBoard two("4n1rk/6p1/1P4Pp/4P2P/8/3p4/8/3K4 w", 21);
  ASSERT_TRUE(two.IsSetUp());
  EXPECT_EQ(sea_snake::CountMobileBlackFigures(two.get()), 2);
  TRootBoard none("7k/7p/8/8/8/8/8/K6R w", 21);
  ASSERT_TRUE(none.IsSetUp());
  EXPECT_EQ(sea_snake::CountMobileBlackFigures(none.get()), 0);

  struct TStep {
    const char* fen;
    const char* square;
    bool free;
  } steps[] = {
      {"n6k/2p5/1p6/8/8/8/8/K7 w", "a8", false},  // both jumps onto Black men
      {"n6k/2P5/1p6/8/8/8/8/K7 w", "a8", true},   // a White man to take
      {"b6k/1p6/8/8/8/8/8/K7 w", "a8", false},    // a bishop walled in by its pawn
      {"r6k/p7/8/8/8/8/8/K7 w", "a8", true},      // a rook with b8 free
  };
  for (const TStep& row : steps) {
    TRootBoard b(row.fen, 21);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(sea_snake::HasBlackFigureFreeStep(b.get(), Sq(row.square)), row.free) << row.fen;
  }

  struct TPawn {
    const char* fen;
    bool active;
    std::uint8_t nearKing;
  } pawns[] = {
      {"7k/8/8/3p4/8/8/3P4/K7 w", false, 0},  // a Black pawn ahead, nothing to take
      {"7k/8/8/8/8/4n3/3P4/K7 w", true, 0},   // a Black man to take
      {"7k/8/8/8/8/8/3P4/K7 w", true, 0},     // a free file
  };
  for (const TPawn& row : pawns) {
    TRootBoard b(row.fen, 21);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    std::uint8_t nearKing = 7;
    EXPECT_EQ(sea_snake::IsWhitePawnActive(b.get(), Sq("d2"), &nearKing), row.active) << row.fen;
    EXPECT_EQ(nearKing, row.nearKing) << row.fen;
  }
}

}  // namespace
