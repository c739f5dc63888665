// The tablebase step of the White candidate filter: an answer orders the
// candidates and may keep White to the moves it shows to win, but never
// decides the node; a cached answer that lies about a mate yields no key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/heuristics_entry_calls.h"
#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/filter/entry_probes.h"
#include "heuristics/filter/white_candidate_filter.h"
#include "heuristics/heuristics_layer_hooks.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "search/find_mate.h"
#include "search/search_layer_hooks.h"
#include "tablebase/root_move_filter.h"
#include "tablebase/solve_tablebase.h"
#include "tablebase/tablebase_cache.h"
#include "tablebase/tablebase_service.h"
#include "temp_folder.h"

namespace {

using movetest::MoveText;
using movetest::ParseMove;
using movetest::TRootBoard;

TTablebaseGroupMove GroupMove(const char* text) {
  const TMove m = ParseMove(text);
  return {m.m_ucFrom, m.m_ucTo, static_cast<std::uint8_t>(m.PromotionKind()), 0, TB_DTZ_NONE};
}

std::vector<TMove> Moves(std::initializer_list<const char*> texts) {
  std::vector<TMove> moves;
  for (const char* t : texts) moves.push_back(ParseMove(t));
  return moves;
}

TEST(FilterTablebaseStep, DistancesPutTheMatingMovesFirstAndKeepAPermutation) {
  // King and queen against king; 13 plies left.
  TRootBoard b("8/8/8/3k4/8/8/8/KQ6 w", 13);
  ASSERT_TRUE(b.IsSetUp());
  const std::vector<TMove> list = Moves({"a1a2", "b1b5", "a1b2", "b1e4", "b1f5", "b1b3"});
  struct TCase {
    const char* name;
    std::vector<std::pair<std::int16_t, const char*>> codes;
    std::vector<std::string> order;
    int kept, mates;
  };
  const std::vector<TCase> cases = {
      {"a mate within the plies and a win",
       {{13, "b1b5"}, {TB_CODE_WIN, "a1b2"}, {TB_CODE_DRAW, "b1e4"}, {19, "b1f5"}},
       {"b1b5", "a1b2", "a1a2", "b1e4", "b1f5", "b1b3"},
       2,
       1},
      {"only draws and late mates",
       {{TB_CODE_DRAW, "b1e4"}, {19, "b1f5"}, {21, "a1a2"}},
       {"b1b5", "a1b2", "b1b3", "a1a2", "b1e4", "b1f5"},
       3,
       0},
      {"no distance at all", {{TB_CODE_NONE, "b1b5"}}, {"a1a2", "b1b5", "a1b2", "b1e4", "b1f5", "b1b3"}, 6, 0},
  };
  for (const TCase& c : cases) {
    TTablebaseMoveGroups groups;
    for (const auto& [code, text] : c.codes) groups[code].insert(GroupMove(text));
    std::vector<TMove> moves = list;
    const auto [kept, mates] =
        PruneMovesByTablebaseDistances(b.get(), moves.data(), static_cast<int>(moves.size()), groups);
    EXPECT_EQ(movetest::Texts(moves.data(), static_cast<int>(moves.size())), c.order) << c.name;
    EXPECT_EQ(kept, c.kept) << c.name;
    EXPECT_EQ(mates, c.mates) << c.name;
  }
}

// The tablebase answer for White's king and queen against the king, with
// the real result (mate in nine moves: 17 plies) but one move shown to mate
// at once: a cached lie.
class LyingTablebase : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Root.IsSetUp());
    UseSearchLayerHooks(m_Root.get());
    UseHeuristicsLayerHooks(m_Root.get());
    m_Root->m_pProblem = &m_Problem;
    m_Problem.m_pRootMoveFilter = &m_RootFilter;
    m_Tablebase.m_Settings.m_sWorkingDirectory = m_Folder.Path().string();
    m_Tablebase.m_Settings.m_bReadOnlyFiles = true;
    TMove legal[materef::kMoveRoom];
    const int count = materef::LegalMoves(m_Root.get(), legal);
    TTablebaseResult answer;
    answer.m_cCategory = TB_WIN;
    answer.m_shDtm = 3;
    for (int i = 0; i < count; ++i) {
      TTablebaseMove move;
      move.m_ucFrom = legal[i].m_ucFrom;
      move.m_ucTo = legal[i].m_ucTo;
      move.m_cCategory = TB_LOSS;
      move.m_shDtm = MoveText(legal[i]) == kLie ? -2 : -18;
      answer.m_vMoves.push_back(move);
    }
    answer.m_shCount = static_cast<std::int16_t>(answer.m_vMoves.size());
    m_Service.Cache().Store(TablebaseFenKey(m_Root.get()), answer);
  }
  void TearDown() override { m_Root->m_pProblem = nullptr; }

  void SetWord(std::uint32_t word) {
    m_Root->m_uiSpecialHeuristics = word;
    m_Root->m_ucSearchMode = 1;
    m_Root->m_iHeuristicsKey = ComputeHeuristicsKey(m_Root.get());
  }

  static constexpr const char* kLie = "b1b5";
  TRootBoard m_Root{"8/8/8/3k4/8/8/8/KQ6 w", 13};
  TChessProblem m_Problem;
  TTempFolder m_Folder;
  // Nothing listens there: the answer comes from the cache.
  TTablebaseService m_Service{"127.0.0.1:9"};
  TSolveTablebase m_Tablebase{&m_Service, {}};
  TTablebaseRootMoveFilter m_RootFilter{m_Tablebase};
};

TEST_F(LyingTablebase, TheFilterOrdersByTheAnswerButNeverReportsAMate) {
  for (const std::uint32_t word : {0u, SH_FINDFORCEDMATE, SH_KEEPKINGONTHEEDGE}) {
    SetWord(word);
    TMove moves[materef::kMoveRoom];
    const int count = materef::LegalMoves(m_Root.get(), moves);
    const std::vector<std::string> before = movetest::Sorted(movetest::Texts(moves, count));
    const TWhiteFilterResult r = FilterWhiteCandidates(m_Root.get(), count, moves);
    EXPECT_EQ(r.m_Outcome, TWhiteFilterOutcome::Candidates) << word;
    EXPECT_EQ(r.m_iMateMoves, 0) << word;
    EXPECT_EQ(movetest::Sorted(movetest::Texts(moves, count)), before) << word;
    EXPECT_EQ(MoveText(moves[0]), kLie) << word;
    EXPECT_GE(r.m_iKept, 1) << word;
    // The tablebase's way out restores the nesting counter too.
    EXPECT_EQ(StateOf(m_Root.get()).m_Counters.m_ucCandidateFilterNesting, 0) << word;
  }
}

TEST_F(LyingTablebase, ALiedMateIsNoMateOfTheSearch) {
  // Three moves: the lie's mate would fall within them.
  m_Root->m_usPliesLeft = 5;
  for (const std::uint32_t word : {SH_FINDFORCEDMATE, SH_KEEPKINGONTHEEDGE}) {
    SetWord(word);
    const TNodeResult result = FindMate(m_Root.get(), true);
    EXPECT_NE(result, TNodeResult::Mate) << word;
    EXPECT_FALSE(IsMate(result)) << word;
  }
}

}  // namespace
