#include <gtest/gtest.h>

#include "board/heuristics_key.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/relaxation/forced_mate_cycle.h"
#include "move_test_helpers.h"

namespace {

using movetest::TRootBoard;

TEST(ForcedMateCycleTests, DecideForcedMateCycleTwice) {
  constexpr std::uint32_t EDGE = SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE;
  constexpr std::uint32_t EDGE_PROMOTED = EDGE | SH_DONTLETPROMOTEDQUEENMOVE;
  constexpr std::uint32_t QUEEN_CHECKS =
      SH_DONTLETBLACKQUEENCHECKTWICE | SH_DONTLETPROMOTEDQUEENMOVE | SH_FINDFORCEDMATE;
  const struct {
    const char* fen;
    std::uint32_t word;
    bool twice;
    int secondRelax;
  } rows[] = {
      // An edge king near the White king against one White figure: the
      // second cycle takes the first cycle's count...
      {"4k3/8/4K3/8/8/8/8/3Q4 w", EDGE, true, 2},
      // ...raised to 3 with the promoted-queen heuristic against heavy Black
      // material and three advanced Black pawns.
      {"4k3/8/4K3/8/8/ppp5/q7/r2Q3q w", EDGE_PROMOTED, true, 3},
      {"4k3/8/4K3/8/8/ppp5/q7/r2Q3q w", EDGE, true, 2},
      // Three Black pawns on the second rank and a king with one flight.
      {"7k/6pp/8/8/8/8/ppp5/4K3 w", QUEEN_CHECKS, true, 2},
      // A White pawn that promotes safely leaves everything alone.
      {"7k/P5pp/8/8/8/8/ppp5/4K3 w", QUEEN_CHECKS, false, 0},
      // So does a word without the queen-check heuristic.
      {"7k/6pp/8/8/8/8/ppp5/4K3 w", SH_DONTLETPROMOTEDQUEENMOVE | SH_FINDFORCEDMATE, false, 0},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    TSearchStatePlain& st = StateOf(b.get());
    WritableForcedMateSettings(st).m_ucForcedMateRelaxCount = 2;
    b->m_uiSpecialHeuristics = row.word;
    b->m_iHeuristicsKey = ComputeHeuristicsKey(b.get());
    DecideForcedMateCycleTwice(b.get());
    EXPECT_EQ(st.m_ForcedMate->m_bForcedMateCycleTwice, row.twice) << row.fen;
    EXPECT_EQ(HeuristicParameters(st).m_ucForcedMateSecondCycleRelaxCount, row.secondRelax) << row.fen;
    EXPECT_EQ(b->m_iHeuristicsKey, ComputeHeuristicsKey(b.get())) << row.fen;
  }
}

}  // namespace
