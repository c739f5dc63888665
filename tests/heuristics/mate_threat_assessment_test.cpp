#include <gtest/gtest.h>

#include "heuristics/relaxation/mate_threat_assessment.h"
#include "heuristics/relaxation/relaxation_services.h"
#include "heuristics_test_helpers.h"
#include "move_test_helpers.h"

namespace {

using heuristicstest::Flights;
using movetest::TRootBoard;

std::uint16_t AssessByMaterial(TChessboard* b) {
  return AssessForcedMateByMaterialAndThreats(b, WhiteMaterial(b), BlackMaterial(b), Flights(b));
}

TEST(MateThreatAssessmentTests, ByMaterialAndThreats) {
  const struct {
    const char* fen;
    std::uint16_t expected;
  } rows[] = {
      // White in check, Black ahead with two heavy pieces: 2 at once.
      {"3qk2r/8/8/8/8/8/8/RB5K w", 2},
      // White clearly ahead: nothing to say.
      {"7k/8/8/8/8/8/8/3QK3 w", 0},
      // A cornered king with no Black figure within three squares: more
      // than three White figures give 1, three give 0.
      {"7k/8/8/8/q7/r7/b7/nNBRQ1K1 w", 1},
      {"7k/8/8/8/q7/r7/b7/2BRQ1K1 w", 0},
      // A Black knight near the cornered king: 0.
      {"7k/5n2/8/8/q7/r7/b7/1NBRQ1K1 w", 0},
      // Two rooks, three minor pieces, and at most two White figures next to
      // the king: 1.
      {"4k3/nn6/bb6/q7/8/8/8/RRBBN1K1 w", 1},
      // An edge king without flights, walled in by its own men (five next
      // to it, seven within two) against a queen and a bishop: 1.
      {"5rkn/4bppp/5p2/8/8/8/8/B2QK3 w", 1},
      // Two rooks that cut no line and two minor pieces against a queen and
      // a rook crowding a king without flights: 1.
      {"5qkr/5ppp/8/8/8/8/P7/RRBNK3 w", 1},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(AssessByMaterial(b.get()), row.expected) << row.fen;
  }
}

TEST(MateThreatAssessmentTests, ByAttackDefaultRuleOnHeavyBlackMaterial) {
  // A queen, rook, bishop and knight (W 20) crowd the king's zone: at B 36
  // the default rule answers 0, from B 37 on always 1.
  TRootBoard b("8/8/2N5/1B1k4/8/4R3/2Q5/6K1 w");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_EQ(AssessForcedMateByAttack(b.get(), 20, 36, false), 0);
  EXPECT_EQ(AssessForcedMateByAttack(b.get(), 20, 37, false), 1);
  EXPECT_EQ(AssessForcedMateByAttack(b.get(), 20, 50, false), 1);
}

TEST(MateThreatAssessmentTests, ByAttackFirstRules) {
  const struct {
    const char* fen;
    std::int16_t white, black;
    bool rookFlag;
    std::uint8_t expected;
  } rows[] = {
      // Only minor pieces and no promotion by force: 2.
      {"4k3/8/8/8/8/8/8/2BBK3 w", 6, 10, false, 2},
      // A lone rook with one minor piece: 2 unless Black is far ahead (4).
      {"4k3/8/8/8/8/8/8/2BRK3 w", 8, 12, false, 2},
      {"4k3/8/8/8/8/8/8/2BRK3 w", 8, 20, false, 4},
      // Without a queen, rooks of no help: 2.
      {"4k3/8/8/8/8/8/8/RR2K3 w", 10, 16, true, 2},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(AssessForcedMateByAttack(b.get(), row.white, row.black, row.rookFlag), row.expected) << row.fen;
  }
}

TEST(MateThreatAssessmentTests, BlackSafeChecksAndWhiteUnits) {
  // White to move and in check: 1, not a count.
  TRootBoard inCheck("3qk2r/8/8/8/8/8/8/RB5K w");
  ASSERT_TRUE(inCheck.IsSetUp());
  EXPECT_EQ(CountBlackSafeChecks(inCheck.get()), 1);
  // After White's pass: the rook's check from g8 counts; its check from h1
  // next to the White king counts only once a bishop guards h1.
  const struct {
    const char* fen;
    int expected;
  } rows[] = {
      {"4k2r/8/8/8/8/8/8/6K1 w", 1},
      {"4k2r/8/2b5/8/8/8/8/6K1 w", 2},
      // Black to move: the knight uncovers the rook with each of its eight
      // moves, and from d3 and f3 it checks as well: those count twice.
      {"7k/4r3/8/4n3/8/8/8/4K3 b", 10},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CountBlackSafeChecks(b.get()), row.expected) << row.fen;
  }

  // The kings far apart: the bishop, rook and queen, and of the knights the
  // one within five squares of the Black king.
  TRootBoard units("4k3/8/2N5/8/8/8/8/NNBR1Q1K w");
  ASSERT_TRUE(units.IsSetUp());
  EXPECT_EQ(CountWhiteUnitsInRange(units.get()), 4);
}

}  // namespace
