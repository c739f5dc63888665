// The rules of thumb of a White pawn's race to promotion and the small
// pawn-structure predicates under them.

#include "predicates/pawn_race_tests.h"

#include <gtest/gtest.h>

#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

int FileOfName(const char* square) { return square[0] - 'a'; }
int RankOfName(const char* square) { return square[1] - '1'; }

TEST(PawnStructure, BlackPawnsAheadOfAPawn) {
  // The White pawn stands on d4 in every row; Black pawns as given.
  const struct {
    const char* fen;
    const char* pawn;
    bool ahead;
    int count;
  } rows[] = {
      {"k7/8/8/8/3P4/8/8/K7 w", "d4", false, 0},
      {"k7/3p4/8/8/3P4/8/8/K7 w", "d4", true, 1},    // same file, seventh rank
      {"k7/8/8/2p5/3P4/8/8/K7 w", "d4", true, 0},    // next rank, next file: ahead, not counted
      {"k7/8/4p3/2p5/3P4/8/8/K7 w", "d4", true, 1},  // two ranks ahead on the next file counts
      {"k7/8/8/8/1p1P4/8/8/K7 w", "d4", false, 0},   // same rank
      {"k7/8/5p2/8/3P4/8/8/K7 w", "d4", false, 0},   // two files away
      {"k7/2ppp3/8/8/3P4/8/8/K7 w", "d4", true, 3},  // the three of the seventh rank
      {"k7/6P1/8/8/8/8/8/K7 w", "g7", false, 0},     // seventh rank: nothing lies ahead
      {"k7/p7/1P6/8/8/8/8/K7 w", "b6", true, 0},     // next rank on the side
  };
  for (const auto& row : rows) {
    TRootBoard board(row.fen, 5);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    const int f = FileOfName(row.pawn), r = RankOfName(row.pawn);
    EXPECT_EQ(IsBlackPawnAheadOfPawn(board.get(), f, r), row.ahead) << row.fen;
    EXPECT_EQ(CountBlackPawnsAheadOfPawn(board.get(), f, r), row.count) << row.fen;
  }
}

TEST(PawnStructure, BishopsOnBothColours) {
  const struct {
    const char* fen;
    bool both;
  } rows[] = {
      {"k7/8/8/8/8/8/8/K1B5 w", false},    // one bishop
      {"k7/8/8/8/8/8/8/K1BB4 w", true},    // c1 dark, d1 light
      {"k7/8/8/8/8/8/3B4/K1B5 w", false},  // c1 and d2 both dark
      {"k7/8/8/8/8/8/3B4/K1BB4 w", true},  // a later bishop of the other colour
  };
  for (const auto& row : rows) {
    TRootBoard board(row.fen, 5);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    EXPECT_EQ(HasWhiteBishopsOnBothColours(board.get()), row.both) << row.fen;
  }
}

TEST(IsWhitePawnPromotionUnstoppable, FixedRaces) {
  const struct {
    const char* fen;
    int plies;
    const char* pawn;
    bool expected;
    const char* why;
  } rows[] = {
      // Seventh rank: the square in front free and unguarded, or an
      // unguarded Black man to take on the last rank.
      {"k7/3P4/8/8/8/8/8/K7 w", 5, "d7", true, "promotion square free"},
      {"k6r/3P4/8/8/8/8/8/K7 w", 5, "d7", false, "promotion square guarded by a rook"},
      {"k1r5/3P4/8/8/8/8/8/K7 w", 5, "d7", true, "takes the unguarded rook"},
      {"1kr5/3P4/8/8/8/8/8/K7 w", 5, "d7", false, "the rook is guarded by the king"},
      // King and pawns only, the Black king behind the pawn: three moves
      // to go, so three White moves (5 plies) suffice and two do not.
      {"8/8/8/P7/8/8/3k4/K7 w", 5, "a5", true, "king behind, enough moves"},
      {"8/8/8/P7/8/8/3k4/K7 w", 3, "a5", false, "king behind, too few moves"},
      // A rook and one bishop against a Black pawn beside the pawn's file:
      // the bishop must be able to reach the Black pawn's square.
      {"7k/p7/1P6/8/8/8/7R/K1B5 w", 15, "b6", true, "bishop of the pawn's colour"},
      {"7k/p7/1P6/8/8/8/7R/K2B4 w", 15, "b6", false, "bishop of the other colour"},
  };
  for (const auto& row : rows) {
    TRootBoard board(row.fen, row.plies);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    EXPECT_EQ(IsWhitePawnPromotionUnstoppable(board.get(), Sq(row.pawn)), row.expected) << row.fen << ": " << row.why;
  }
}

TEST(CanBlackPawnReachSquareFrom, PathsAndCaptures) {
  const struct {
    const char* fen;
    const char* pawn;
    const char* target;
    bool expected;
    const char* why;
  } rows[] = {
      {"4k3/4p3/8/8/8/8/8/K7 w", "e7", "e7", true, "the pawn's own square"},
      {"4k3/4p3/8/8/8/8/8/K7 w", "e7", "e4", true, "straight down a free file"},
      {"4k3/4p3/8/8/8/8/8/K7 w", "e7", "e8", false, "never backwards"},
      {"4k3/4p3/8/8/8/8/8/K7 w", "e7", "d6", true, "attacked from the rank above"},
      {"4k3/4p3/8/8/8/8/8/K7 w", "e7", "c5", false, "no White man to take"},
      {"4k3/4p3/4P3/8/8/8/8/K7 w", "e7", "e5", false, "a White pawn blocks"},
      {"4k3/4p3/4p3/8/8/8/8/K7 w", "e7", "e4", true, "a Black pawn in the way is passed over"},
      {"4k3/4p3/3N4/8/8/8/8/K7 w", "e7", "d4", true, "takes on d6, then down the d-file"},
      {"4k3/4p3/3N4/8/8/8/8/K7 w", "e7", "c5", true, "takes on d6, then attacks c5"},
      {"4k3/7p/6N1/8/8/8/8/K7 w", "h7", "f5", true, "from the h-file, taking on g6"},
      {"4k3/7p/8/8/8/8/8/K7 w", "h7", "f5", false, "from the h-file, nothing to take"},
  };
  for (const auto& row : rows) {
    TRootBoard board(row.fen, 5);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    EXPECT_EQ(CanBlackPawnReachSquareFrom(board.get(), FileOfName(row.target), RankOfName(row.target), Sq(row.pawn)),
              row.expected)
        << row.fen << " " << row.pawn << "-" << row.target << ": " << row.why;
  }
}

}  // namespace
