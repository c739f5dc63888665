// The root's choice of special heuristics through the heuristics layer:
// the known compositions' words and the forced-mate parameters it sets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "attached_problem.h"
#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/heuristics_layer_hooks.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "problem/run_options.h"
#include "problem/switched_heuristics.h"
#include "search/root_move_preparation.h"
#include "search/search_layer_hooks.h"
#include "search/square_probe_map.h"

namespace {

using movetest::TRootBoard;

// The choice of heuristics ends with the problem's own options (a later
// edge form clearing an earlier one), the words of a known problem when
// predefined data are enabled (this position's word swaps the edge
// heuristics for the extended edge), then what the user switched on, which
// wins over an option that switched it off; the key follows the word.
TEST(PrepareRootMoves, TheChoiceEndsWithOptionsKnownProblemsAndSwitchedOnHeuristics) {
  constexpr const char* kKnownProblem = "6Q1/8/8/5r2/2p5/4K3/7p/7k w";
  struct TCase {
    const char* name;
    std::map<std::uint32_t, std::string> options;
    bool predefinedSetting;
    std::uint32_t runOptions;
    std::uint32_t switchedOn;
    std::uint32_t expected;
  };
  const TCase cases[] = {
      {"nothing", {}, false, 0, 0, 0},
      {"an option", {{SH_KEEPKINGONTHEEDGE, ""}}, false, 0, 0, SH_KEEPKINGONTHEEDGE},
      {"the later edge form wins",
       {{SH_KEEPKINGONTHEEDGE, ""}, {SH_KEEPKINGWITHINEXTEDGE, ""}},
       false,
       0,
       0,
       SH_KEEPKINGWITHINEXTEDGE},
      {"known problem, setting on", {{SH_KEEPKINGONTHEEDGE, ""}}, true, 0, 0, SH_KEEPKINGWITHINEXTEDGE},
      {"known problem, run option",
       {{SH_ASSERTBLACKKINGSURROUNDED, ""}},
       false,
       RO_USEPREDEFINEDSETTINGS,
       0,
       SH_KEEPKINGWITHINEXTEDGE},
      {"switched on", {}, false, 0, SH_AREKINGSNEAR | SH_3MOVESTOMATE, SH_AREKINGSNEAR | SH_3MOVESTOMATE},
      {"switched on over an option's OFF", {{SH_3MOVESTOMATE, "OFF"}}, false, 0, SH_3MOVESTOMATE, SH_3MOVESTOMATE},
  };
  for (const TCase& c : cases) {
    TRootBoard root(kKnownProblem, 7);
    ASSERT_TRUE(root.IsSetUp());
    TChessboard* b = root.get();
    UseSearchLayerHooks(b);
    TAttachedProblem problem(b, MODE_ALL_SOLUTIONS);
    problem->m_mapHeuristicOptions = c.options;
    problem->m_Settings.m_nUsePredefinedIndications = c.predefinedSetting ? 1 : 0;
    problem->m_nRunOptions = c.runOptions;
    SwitchOnSpecialHeuristics(problem.get(), c.switchedOn);
    TMove list[materef::kMoveRoom];
    const int n = materef::LegalMoves(b, list);
    int resolved = -1;
    PrepareRootMoves(b, n, list, resolved);
    EXPECT_EQ(b->m_uiSpecialHeuristics, c.expected) << c.name;
    EXPECT_EQ(b->m_iHeuristicsKey, ComputeHeuristicsKey(b)) << c.name;
  }
}

// The forced-mate search switched on, where the position suits none of its
// parameters, runs at level 2 without relaxation.
TEST(PrepareRootMoves, TheForcedMateSearchSwitchedOnStartsAtTheChecksOnlyLevel) {
  TRootBoard root("7k/8/8/8/8/8/8/3QK3 w", 7);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* b = root.get();
  UseSearchLayerHooks(b);
  TAttachedProblem problem(b, MODE_ALL_SOLUTIONS);
  TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
  WritableForcedMateSettings(st).m_cForcedMateLevel = 7;
  WritableForcedMateSettings(st).m_ucForcedMateRelaxCount = 3;
  SwitchOnSpecialHeuristics(problem.get(), SH_FINDFORCEDMATE);
  TMove list[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, list);
  int resolved = -1;
  PrepareRootMoves(b, n, list, resolved);
  EXPECT_EQ(b->m_uiSpecialHeuristics, SH_FINDFORCEDMATE);
  EXPECT_EQ(st.m_ForcedMate->m_cForcedMateLevel, 2);
  EXPECT_EQ(st.m_ForcedMate->m_ucForcedMateRelaxCount, 0);
}

// The sea-snake analysis of White's root moves is part of the choice from the
// position: a long problem whose root does not ask the choice keeps its own
// words, even where one White move would bring the pattern about.
TEST(PrepareRootMoves, WithoutTheChoiceTheSeaSnakeAnalysisStaysOut) {
  TRootBoard root("3r4/2P1P3/3r4/1K6/2Q1P3/1R6/6P1/Qr1kbB2 w", 21);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* b = root.get();
  UseSearchLayerHooks(b);
  TAttachedProblem problem(b, MODE_ALL_SOLUTIONS);
  TMove list[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, list);
  int resolved = -1;
  PrepareRootMoves(b, n, list, resolved);
  EXPECT_EQ(b->m_uiSpecialHeuristics, 0u);
}

// Where the position chose, the preparation also keeps the order its list
// would take without the choice, for the workers that search beside it: the
// same moves in the same order as a root that never asks the choice. A
// published #7 whose filtered order differs under the choice.
TEST(PrepareRootMoves, TheOrderWithoutTheChoiceIsThatOfARootThatDoesNotAsk) {
  constexpr const char* kFen = "2k1K2Q/P2pP3/PP1pp3/p2bP1p1/1b1N1r2/q1p5/2R5/1n6 w";
  const auto prepare = [&](bool choice, std::vector<TMove>& prepared) {
    TRootBoard root(kFen, 13);
    EXPECT_TRUE(root.IsSetUp());
    TChessboard* b = root.get();
    UseSearchLayerHooks(b);
    UseHeuristicsLayerHooks(b);
    if (choice) b->m_pSearchContext->m_Hooks.m_pRelaxation = &HeuristicsLayerRelaxationHooksWithChoice();
    TAttachedProblem problem(b, MODE_KEY_MOVE);
    TMove list[materef::kMoveRoom];
    const int n = materef::LegalMoves(b, list);
    int resolved = -1;
    const int kept = PrepareRootMoves(b, n, list, resolved);
    prepared.assign(list, list + kept);
    EXPECT_EQ(problem->m_bHeuristicsChosenByPosition != 0, choice);
    return problem->m_vecExactRootOrder;
  };
  std::vector<TMove> chosen, plain;
  const std::vector<TMove> order = prepare(true, chosen);
  EXPECT_TRUE(prepare(false, plain).empty());
  std::vector<std::string> orderText, plainText, chosenText;
  for (const TMove& m : order) orderText.push_back(movetest::MoveText(m));
  for (const TMove& m : plain) plainText.push_back(movetest::MoveText(m));
  for (const TMove& m : chosen) chosenText.push_back(movetest::MoveText(m));
  EXPECT_EQ(orderText, plainText);
  EXPECT_NE(chosenText, plainText);
}

// A root that shows the sea snake itself (the Black rook on d6 can only
// shuttle to b6): the choice takes the heuristic, the root's list is made
// as the pattern's nodes make it and still holds every legal move once,
// each with its answer count, nothing proven yet, and the probe map of the
// shuttle waits in the problem's cache for the search.
TEST(PrepareRootMoves, ASeaSnakeRootKeepsEveryLegalMove) {
  TRootBoard root("3r4/2P1P3/3r4/1K6/2Q1P3/1R6/Q5P1/1r1kbB2 w", 21);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* b = root.get();
  UseSearchLayerHooks(b);
  UseHeuristicsLayerHooks(b);
  b->m_pSearchContext->m_Hooks.m_pRelaxation = &HeuristicsLayerRelaxationHooksWithChoice();
  TAttachedProblem problem(b, MODE_ALL_SOLUTIONS);
  TMove legal[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, legal);
  TMove list[materef::kMoveRoom];
  std::copy(legal, legal + n, list);
  int resolved = -1;
  const int kept = PrepareRootMoves(b, n, list, resolved);
  ASSERT_NE(b->m_uiSpecialHeuristics & SH_SEASNAKE, 0u);
  EXPECT_EQ(b->m_iHeuristicsKey, ComputeHeuristicsKey(b));
  EXPECT_EQ(resolved, 0);
  EXPECT_EQ(kept, n);
  for (int k = 0; k < n; ++k)
    EXPECT_EQ(std::count_if(list, list + kept, [&](const TMove& m) { return MovesEqual(m, legal[k]); }), 1)
        << movetest::MoveText(legal[k]);
  const std::uint8_t* tracked = StateOf(b).m_HeuristicLine.m_Tracking.m_ucTrackedPiece;
  ASSERT_LT(tracked[0], 64);
  ASSERT_LT(tracked[1], 64);
  EXPECT_NE(FindSquareProbeMapInCache(*problem->m_mapSquareProbes, b, tracked[0], tracked[1]), nullptr);
}

}  // namespace
