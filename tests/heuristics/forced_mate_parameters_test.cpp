#include <gtest/gtest.h>

#include "board/heuristics_key.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/relaxation/forced_mate_parameters.h"
#include "heuristics/relaxation/relaxation_services.h"
#include "heuristics_test_helpers.h"
#include "move_test_helpers.h"

namespace {

using heuristicstest::Flights;
using movetest::Sq;
using movetest::TRootBoard;

// A White queen and a lone Black king: the threat level (base 3) suits.
constexpr const char* THREAT_LEVEL_POSITION = "7k/8/8/8/8/8/8/3QK3 w";
// A lone rook far from the Black king: base level 2.
constexpr const char* PLAIN_LEVEL_POSITION = "7k/8/8/8/8/8/8/3RK3 w";

TEST(ForcedMateParametersTests, SetForcedMateParametersByWordAndThreatLevel) {
  const struct {
    std::uint16_t word;
    bool threatLevel;
    int level, relax;
  } rows[] = {
      // The fallback word: level 2 that never relaxes, whatever the threat level.
      {0x0001, true, 2, 0},
      {0x0001, false, 2, 0},
      // One relaxation, two once levels are added.
      {0x0002, true, 3, 1},
      {0x0002, false, 2, 1},
      {0x0102, true, 4, 2},
      {0x0102, false, 3, 2},
      {0x0003, true, 3, 3},
      {0x0003, false, 2, 3},
      // Level 3 with four relaxations keeps three.
      {0x0004, true, 3, 3},
      {0x0004, false, 2, 4},
      // Level and relax count together stay within 9.
      {0x0502, true, 8, 1},
      {0x0502, false, 7, 2},
      {0x0700, false, 9, 0},
      {0x0704, false, 9, 0},
      {0x0704, true, 9, 0},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.threatLevel ? THREAT_LEVEL_POSITION : PLAIN_LEVEL_POSITION);
    ASSERT_TRUE(b.IsSetUp());
    ASSERT_EQ(SuitsThreatLevelForForcedMate(b.get()), row.threatLevel);
    SetForcedMateParameters(b.get(), row.word);
    const TSearchStatePlain& st = StateOf(b.get());
    EXPECT_EQ(st.m_ForcedMate->m_cForcedMateLevel, row.level) << std::hex << row.word;
    EXPECT_EQ(HeuristicParameters(st).m_cForcedMateStartLevel, row.level) << std::hex << row.word;
    EXPECT_EQ(st.m_ForcedMate->m_ucForcedMateRelaxCount, row.relax) << std::hex << row.word;
    EXPECT_EQ(st.m_ForcedMate->m_cForcedMateWithOtherHeuristics, -1);
    EXPECT_TRUE(st.m_ForcedMate->m_bForcedMateKingZoneCaptures);
  }
}

TEST(ForcedMateParametersTests, LevelAndRelaxCountNeverPassNine) {
  for (const char* fen : {THREAT_LEVEL_POSITION, PLAIN_LEVEL_POSITION}) {
    TRootBoard b(fen);
    ASSERT_TRUE(b.IsSetUp());
    for (int word = 1; word <= 0xFFFF; word += 0x37) {
      SetForcedMateParameters(b.get(), static_cast<std::uint16_t>(word));
      const TSearchStatePlain& st = StateOf(b.get());
      ASSERT_LE(st.m_ForcedMate->m_cForcedMateLevel, 9) << word;
      ASSERT_LE(st.m_ForcedMate->m_cForcedMateLevel + st.m_ForcedMate->m_ucForcedMateRelaxCount, 9) << word;
    }
  }
}

TEST(ForcedMateParametersTests, SetForcedMateParametersKeepsTheKeyCurrent) {
  TRootBoard b(THREAT_LEVEL_POSITION);
  ASSERT_TRUE(b.IsSetUp());
  b->m_uiSpecialHeuristics = SH_FINDFORCEDMATE;
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b.get());
  SetForcedMateParameters(b.get(), 0x0302);
  EXPECT_EQ(b->m_iHeuristicsKey, ComputeHeuristicsKey(b.get()));
}

TEST(ForcedMateParametersTests, SuitsThreatLevel) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      {THREAT_LEVEL_POSITION, true},
      // A Black man near the king: the queen alone does not decide.
      {"7k/6p1/8/8/8/8/8/3QK3 w", false},
      // Four White figures near the king, one of them a rook.
      {"7k/5Rp1/5NBB/8/8/8/8/4K3 w", true},
      // Four near it without a rook or queen.
      {"7k/5Bp1/5NBB/8/8/8/8/4K3 w", false},
      // Three figures and a rook near it are too few.
      {"7k/5Rp1/5NB1/8/8/8/8/4K3 w", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(SuitsThreatLevelForForcedMate(b.get()), row.expected) << row.fen;
  }
}

TEST(ForcedMateParametersTests, SuitsForcedMateWithOtherHeuristics) {
  const struct {
    const char* fen;
    int flights;  // with the Black king lifted, a check of the row itself
    bool expected;
  } rows[] = {
      // A king in the middle with three flights, White's rook and bishop
      // against Black's queen.
      {"q7/8/4pp2/4k3/8/2K5/8/3R1B2 w", 3, true},
      // One White figure needs a White pawn near the king.
      {"q7/8/4pp2/4k3/8/2K5/8/3R4 w", 3, false},
      {"q7/8/4pp2/4k3/8/2K3P1/8/3R4 w", 2, true},
      // Too many flights, White ahead, or a king on the edge.
      {"q7/8/8/4k3/8/2K5/8/3R1B2 w", 5, false},
      {"8/8/4pp2/4k3/8/2K5/8/3R1B2 w", 3, false},
      {"q6k/6pp/8/8/8/2K5/8/3R1B2 w", 1, false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const std::uint8_t flights = Flights(b.get());
    ASSERT_EQ(flights, row.flights) << row.fen;
    EXPECT_EQ(SuitsForcedMateWithOtherHeuristics(b.get(), WhiteMaterial(b.get()), BlackMaterial(b.get()), flights),
              row.expected)
        << row.fen;
  }
}

TEST(ForcedMateParametersTests, ChooseForcedMateParametersByRule) {
  const struct {
    const char* fen;
    std::uint16_t expected;
  } rows[] = {
      // A bare king against a queen: nothing for the forced-mate search.
      {"7k/8/8/8/8/8/8/3QK3 w", 0},
      // White behind in adjusted material: without a bishop nothing, with one
      // the attack assessment decides (a lone rook: class 2).
      {"1n1q4/8/8/4k3/8/8/8/RN4K1 w", 0},
      {"1n1q4/8/8/4k3/8/8/8/RB4K1 w", 3},
      // White in check by one of Black's two heavy pieces: raw word 2.
      {"3qk2r/8/8/8/8/8/8/RB5K w", 4},
      // A blocked king without flights against three minor pieces in a
      // position of ten men: the attack assessment's class 2.
      {"6nk/pp4pp/8/8/8/8/8/2BBN1K1 w", 3},
      // A queen and a bishop against a king zone no Black man defends.
      {"8/8/2k5/6p1/7b/6p1/6pp/K3QBnq w", 3},
      // The same without a Black bishop, and too few men for a heavy defence.
      {"8/8/2k5/6p1/7n/6p1/6pp/K3QBnq w", 0},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(ChooseForcedMateParameters(b.get(), WhiteMaterial(b.get()), BlackMaterial(b.get()), Flights(b.get())),
              row.expected)
        << row.fen;
  }
}

TEST(ForcedMateParametersTests, RelaxEdgeForQueenAndBishop) {
  const struct {
    const char* fen;
    bool strict;
    int secondCycleRelax;
    bool expected;
  } rows[] = {
      {"7k/8/8/8/8/8/8/2BQK3 w", true, 0, true},
      // Any other White figure, the plain edge form, or a second cycle to
      // relax in keep the edge heuristic.
      {"7k/8/8/8/8/8/8/1NBQK3 w", true, 0, false},
      {"7k/8/8/8/8/8/8/3QK3 w", true, 0, false},
      {"7k/8/8/8/8/8/8/2BQK3 w", false, 0, false},
      {"7k/8/8/8/8/8/8/2BQK3 w", true, 1, false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    TSearchStatePlain& st = StateOf(b.get());
    WritableHeuristicSettings(st).m_bDontLetKingMoveStrict = row.strict;
    HeuristicParameters(st).m_ucForcedMateSecondCycleRelaxCount = static_cast<std::uint8_t>(row.secondCycleRelax);
    b->m_uiSpecialHeuristics = SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE;
    b->m_iHeuristicsKey = ComputeHeuristicsKey(b.get());
    const std::int32_t keyBefore = b->m_iHeuristicsKey;
    EXPECT_EQ(RelaxEdgeForQueenAndBishop(b.get()), row.expected) << row.fen;
    const std::uint32_t expectedWord =
        row.expected ? SH_ASSERTBLACKKINGSURROUNDED | SH_FINDFORCEDMATE : SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE;
    EXPECT_EQ(b->m_uiSpecialHeuristics, expectedWord) << row.fen;
    EXPECT_EQ(b->m_iHeuristicsKey, row.expected ? ComputeHeuristicsKey(b.get()) : keyBefore) << row.fen;
  }
}

TEST(ForcedMateParametersTests, CountUnblockedWhitePawns) {
  const struct {
    const char* fen;
    int expected;
  } rows[] = {
      {"4k3/8/8/8/8/8/P7/4K3 w", 1},
      // Blocked by a pawn of either colour, unless it can take.
      {"4k3/8/8/8/8/p7/P7/4K3 w", 0},
      {"4k3/8/8/8/8/P7/P7/4K3 w", 1},
      {"4k3/8/8/8/8/pn6/P7/4K3 w", 1},
      // A figure in front does not block the count.
      {"4k3/8/8/8/8/n7/P7/4K3 w", 1},
      // The h-pawn looks to the g-file only.
      {"4k3/8/8/8/8/6np/7P/4K3 w", 1},
      {"4k3/8/8/8/8/7p/7P/4K3 w", 0},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CountUnblockedWhitePawns(b.get()), row.expected) << row.fen;
  }
}

TEST(ForcedMateParametersTests, FloodBlackKingFreeRegionInBoxes) {
  const struct {
    const char* fen;
    int expected;
  } rows[] = {
      // Walled in by its pawns and a rook's file: one square.
      {"k7/pp6/8/8/8/8/8/2R4K w", 1},
      // The rook's file takes that square too: nothing.
      {"k7/p7/8/8/8/8/8/1R5K w", 0},
      // Open board: every square but Black's three men and the four the
      // White king holds.
      {"k7/pp6/8/8/8/8/8/7K w", 57},
      // A bishop and pawns box the king's corner in.
      {"5bk1/5ppp/8/8/8/8/8/K7 w", 1},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    TRegionList region;
    region.Clear();
    FloodBlackKingFreeRegion(b.get(), b->BlackKingSquare(), &region);
    EXPECT_EQ(region.m_ucCount, row.expected) << row.fen;
    EXPECT_FALSE(region.Contains(static_cast<std::uint8_t>(b->BlackKingSquare()))) << row.fen;
  }
}

}  // namespace

// A root that has the forced-mate search switched on by name takes its level
// from the position: level 3 without relaxation where it runs with the other
// heuristics, the parameter word where one suits, level 2 without
// relaxation where none does.
TEST(ForcedMateParametersTests, ChooseForcedMateParametersForRootFollowsTheChoice) {
  const struct {
    const char* fen;
    bool chosen;
  } rows[] = {
      {"q7/8/4pp2/4k3/8/2K5/8/3R1B2 w", true},  // with the other heuristics
      {"3qk2r/8/8/8/8/8/8/RB5K w", true},       // word 4
      {"7k/8/8/8/8/8/8/3QK3 w", false},         // nothing suits
  };
  for (const auto& row : rows) {
    movetest::TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    TSearchStatePlain& st = StateOf(b.get());
    WritableForcedMateSettings(st).m_cForcedMateLevel = 5;
    WritableForcedMateSettings(st).m_ucForcedMateRelaxCount = 1;
    const bool others =
        SuitsForcedMateWithOtherHeuristics(b.get(), WhiteMaterial(b.get()), BlackMaterial(b.get()), Flights(b.get()));
    const std::uint16_t word =
        ChooseForcedMateParameters(b.get(), WhiteMaterial(b.get()), BlackMaterial(b.get()), Flights(b.get()));
    movetest::TRootBoard expected(row.fen);
    if (!others && word != 0) SetForcedMateParameters(expected.get(), word);
    EXPECT_EQ(ChooseForcedMateParametersForRoot(b.get()), row.chosen) << row.fen;
    if (!row.chosen) {
      EXPECT_EQ(st.m_ForcedMate->m_cForcedMateLevel, 2) << row.fen;
      EXPECT_EQ(st.m_ForcedMate->m_ucForcedMateRelaxCount, 0) << row.fen;
    } else if (others) {
      EXPECT_EQ(st.m_ForcedMate->m_cForcedMateWithOtherHeuristics, 1) << row.fen;
      EXPECT_EQ(st.m_ForcedMate->m_cForcedMateLevel, 3) << row.fen;
      EXPECT_EQ(st.m_ForcedMate->m_ucForcedMateRelaxCount, 0) << row.fen;
    } else {
      EXPECT_EQ(st.m_ForcedMate->m_cForcedMateLevel, StateOf(expected.get()).m_ForcedMate->m_cForcedMateLevel)
          << row.fen;
      EXPECT_EQ(st.m_ForcedMate->m_ucForcedMateRelaxCount,
                StateOf(expected.get()).m_ForcedMate->m_ucForcedMateRelaxCount)
          << row.fen;
    }
    EXPECT_EQ(b->m_iHeuristicsKey, ComputeHeuristicsKey(b.get())) << row.fen;
  }
}
