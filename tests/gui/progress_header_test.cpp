// The progress panel's texts beside the pass and its move box: the thread
// figure, the colours of the active heuristics' names, and the colours of
// the moves of a ply by how far the search has come.
#include <gtest/gtest.h>

#include "board/special_heuristic_bits.h"
#include "board/special_heuristic_names.h"
#include "gui/ply_move_table.h"
#include "gui/progress_header_runs.h"

namespace {

TEST(ProgressHeader, ThreadFigure) {
  const struct {
    int root, finished, levels, previous, running;
    const char* text;
  } cases[] = {
      {4, 1, 3, 0, 0, " Thrds=3*4*4"},  // one root worker has finished
      {4, 0, 1, 0, 0, " Thrds=4"},      // the root level alone
      {8, 0, 2, 4, 3, " Thrds=8*4+3"},  // a smaller previous count, scheduler workers running
      {4, 0, 2, 6, 0, " Thrds=4*4"},    // a larger previous count does not count
      {1, 0, 1, 0, 0, " Thrds=1"},
  };
  for (const auto& c : cases) EXPECT_EQ(ThreadsFigureText(c.root, c.finished, c.levels, c.previous, c.running), c.text);
}

TEST(ProgressHeader, HeuristicNamesTakeTheColoursOfTheForcedMateSearch) {
  TForcedMateRunView forcedMate;
  const std::uint32_t word = SH_KEEPKINGWITHINEXTEDGE | SH_FINDFORCEDMATE;
  const struct {
    bool ffm, edgePass, cycleTwice;
    std::int8_t withOthers;
    std::uint32_t edge, forced;  // colours of SH_KEEPKINGWITHINEXTEDGE and SH_FINDFORCEDMATE
  } cases[] = {
      {false, true, false, 0, 0xFF0000, 0},          // no forced-mate search: every name plain
      {true, true, false, 0, 0x0045FF, 0x0045FF},    // the initial edge pass
      {true, false, false, 0, 0xC8C8C8, 0xFF0000},   // forced mate without the others
      {true, false, false, -1, 0xFFC8C8, 0xFF0000},  // partly with them
      {true, false, true, -1, 0xFF0000, 0xFF0000},   // partly, second cycle
      {true, false, false, 1, 0xFF0000, 0xFF0000},   // with them
  };
  for (const auto& c : cases) {
    forcedMate.m_bInitialEdgePass = c.edgePass;
    forcedMate.m_bCycleTwice = c.cycleTwice;
    forcedMate.m_cWithOtherHeuristics = c.withOthers;
    const std::vector<THeuristicRun> runs = HeuristicRuns(c.ffm ? word : SH_KEEPKINGWITHINEXTEDGE, forcedMate);
    ASSERT_EQ(runs.size(), c.ffm ? 2u : 1u);
    EXPECT_EQ(runs[0].m_sName, SpecialHeuristicName(SH_KEEPKINGWITHINEXTEDGE));  // lowest bit first
    EXPECT_EQ(runs[0].m_uColour, c.edge);
    if (c.ffm) {
      EXPECT_EQ(runs[1].m_sName, SpecialHeuristicName(SH_FINDFORCEDMATE));
      EXPECT_EQ(runs[1].m_uColour, c.forced);
    }
  }
}

TEST(PlyMoveTable, MovesAreColouredByTheSearchOrTheRootTable) {
  TPlyMoveTable table;
  table.m_bValid = true;
  for (std::uint8_t i = 0; i < 5; ++i) table.m_vMoves.push_back(TMove{i, static_cast<std::uint8_t>(i + 8), 0, 0});
  table.m_ucFirstIndex = 1;
  table.m_ucSecondIndex = 3;
  const std::uint32_t searched[] = {0x808080, 0x0080FF, 0x0080FF, 0x0080FF, 0x000000};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(PlyMoveColour(table, i), searched[i]) << i;
  table.m_ucFirstIndex = table.m_ucSecondIndex = 2;
  EXPECT_EQ(PlyMoveColour(table, 2), 0x008000u);  // the move being searched
  table.m_ucSecondIndex = 255;                    // nothing in progress: counts as 0
  EXPECT_EQ(PlyMoveColour(table, 1), 0x808080u);
  EXPECT_EQ(PlyMoveColour(table, 3), 0x000000u);

  // The root table: decided, being analysed, next in turn (fewest analyses
  // among the open moves), and open moves analysed more often.
  table.m_vRootResults = {0x01, 0xFE, 0xFE, 0xFE, 0xFE};
  table.m_vRootBusy = {0, 1, 0, 0, 0};
  table.m_vRootTaken = {1, 2, 1, 2, 1};
  const std::uint32_t root[] = {0x000080, 0x008000, 0x000000, 0x808080, 0x000000};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(PlyMoveColour(table, i), root[i]) << i;
}

}  // namespace
