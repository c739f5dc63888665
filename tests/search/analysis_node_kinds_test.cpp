// The defence analysis's node (kind 1) and the light node (kind 2) as the
// top node of a nested search, without register probes at its entry; their
// quicker-mate probes; their queen-line tests. Answers agree with the
// minimax reference, and a proven mate leaves a mating move that the
// reference confirms.

#include <gtest/gtest.h>

#include <cstdint>

#include "attached_board.h"
#include "board/heuristics_key.h"
#include "board/special_heuristic_bits.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "problem/solve_bookkeeping.h"
#include "reference_check.h"
#include "register_test_support.h"
#include "search/find_mate.h"
#include "search/queen_line_probe.h"
#include "search/quicker_mate_depth.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

// A problem as the defence analysis runs it, with its own register.
struct TAnalysisProblem {
  TChessProblem problem;

  TAnalysisProblem() {
    auto& reg = GetTemporaryRegister(&problem);
    reg.SetSlotCount(0x4000);
    register_test::SetEntryQuota(reg, 1u << 20);
    AcquireSolveMemory(&problem);
    problem.m_bDefenceAnalysis = 1;
  }
};

TAnalysisProblem* g_pProblem = nullptr;  // the problem the sample shares

// White's move mates within the plies against every Black reply.
bool IsReferenceKey(TChessboard* b, TMove move, int plies) {
  TMove moves[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, moves);
  bool legal = false;
  for (int i = 0; i < n; ++i)
    legal |= moves[i].m_ucFrom == move.m_ucFrom && moves[i].m_ucTo == move.m_ucTo &&
             moves[i].PromotionKind() == move.PromotionKind();
  if (!legal) return false;
  TChessboard* after = materef::PlayOnChild(b, move);
  TMove replies[materef::kMoveRoom];
  const int r = materef::LegalMoves(after, replies);
  if (r == 0) return materef::InCheck(after);
  for (int j = 0; j < r; ++j)
    if (plies < 3 || !materef::WhiteMatesWithin(materef::PlayOnChild(after, replies[j]), plies - 2)) return false;
  return true;
}

using materef::ReferenceMates;

// The node without entry probes answers as the reference does, whatever
// the entry flag says, and a mate leaves a reference key in m_MatingMove.
template <int NodeKind>
bool NodeWithoutProbesMates(TChessboard* b) {
  TNodeResult result = TNodeResult::NoMate;
  TMove mating{};
  {
    TAttached attached(b, &g_pProblem->problem, 11);
    auto& st = b->m_pSearchContext->m_State.m_Plain;
    st.m_Line.m_MatingMove = TMove{};
    result = FindMate<NodeKind, false, false>(b, true);
    mating = st.m_Line.m_MatingMove;
    EXPECT_EQ((FindMate<NodeKind, false, false>(b, false)), result) << matepos::Describe(b);
  }
  EXPECT_TRUE(result == TNodeResult::Mate || result == TNodeResult::NoMate)
      << static_cast<int>(result) << " " << matepos::Describe(b);
  if (result == TNodeResult::Mate) {
    const TChessboard kept = *b;
    EXPECT_TRUE(IsReferenceKey(b, mating, b->m_usPliesLeft))
        << NodeKind << " " << movetest::MoveText(mating) << " " << matepos::Describe(b);
    *b = kept;
  }
  return result == TNodeResult::Mate;
}

TEST(AnalysisNodeWithoutRegisterProbes, AgreesWithTheReference) {
  TAnalysisProblem shared;
  g_pProblem = &shared;
  const int kind1 = refcheck::Run({NodeWithoutProbesMates<1>, ReferenceMates, {1, 3, 3}, 300, 4107, {}});
  const int kind2 = refcheck::Run({NodeWithoutProbesMates<2>, ReferenceMates, {1, 3, 3}, 300, 4108, {}});
  const int deep1 =
      refcheck::Run({NodeWithoutProbesMates<1>, ReferenceMates, {5, 5, 5}, 100, 4109, matepos::kLightMaterial});
  const int deep2 =
      refcheck::Run({NodeWithoutProbesMates<2>, ReferenceMates, {5, 5, 5}, 100, 4110, matepos::kLightMaterial});
  g_pProblem = nullptr;
  EXPECT_GT(kind1, 300 / refcheck::kScale / 3);
  EXPECT_GT(kind2, 300 / refcheck::kScale / 3);
  EXPECT_GT(deep1, 100 / refcheck::kScale / 3);
  EXPECT_GT(deep2, 100 / refcheck::kScale / 3);
  // The nodes filed the costs of what they stored.
  EXPECT_GT(shared.problem.m_pSolveState->m_mapSolvedPositionCosts.PositionCount(), 0u);
}

// --- Quicker-mate probes of kinds 1 and 2 ---------------------------------

// Without heuristics the probe runs up to the plies less one move, with
// the depth worked out or not; the positions it visits leave the solve's
// count again, and it comes back at the caller's nesting.
template <int NodeKind, std::uint8_t ApplyDepth>
bool ProbeMates(TChessboard* b) {
  TAttached attached(b, &g_pProblem->problem, 11);
  g_pProblem->problem.m_bApplyQuickerMateDepth = ApplyDepth;
  const std::uint64_t nodes = g_pProblem->problem.m_nNodeCount.load();
  const std::uint64_t proof = g_pProblem->problem.m_nNodeCount2.load();
  const bool found = LookForQuickerMateWithDepthSetting<NodeKind>(b);
  g_pProblem->problem.m_bApplyQuickerMateDepth = 0;
  EXPECT_EQ(g_pProblem->problem.m_nNodeCount.load(), nodes) << matepos::Describe(b);
  // The light probe takes its proof nodes back as well.
  if (NodeKind == 2) {
    EXPECT_EQ(g_pProblem->problem.m_nNodeCount2.load(), proof) << matepos::Describe(b);
  }
  EXPECT_EQ(b->m_pSearchContext->m_State->m_Counters.m_ucQuickerMateNesting, 0);
  return found;
}

bool ReferenceWithinOneMoveLess(TChessboard* b) {
  const int limit = b->m_usPliesLeft - 2;
  return limit >= 1 && materef::WhiteMatesWithin(b, limit);
}

TEST(AnalysisQuickerMateProbes, AgreeWithTheReference) {
  TAnalysisProblem shared;
  g_pProblem = &shared;
  const int runs[] = {
      refcheck::Run({ProbeMates<1, 0>, ReferenceWithinOneMoveLess, {3, 5, 7}, 200, 6203, {}}),
      refcheck::Run({ProbeMates<2, 0>, ReferenceWithinOneMoveLess, {3, 5, 7}, 200, 6204, {}}),
      refcheck::Run({ProbeMates<1, 1>, ReferenceWithinOneMoveLess, {3, 5, 5}, 120, 6205, {}}),
      refcheck::Run({ProbeMates<2, 1>, ReferenceWithinOneMoveLess, {3, 5, 5}, 120, 6206, {}}),
  };
  g_pProblem = nullptr;
  for (const int mates : runs) EXPECT_GT(mates, 0);
}

// With one ply the depth wraps and the probe makes its one run at one ply;
// under the iterative short-mate search it declines.
TEST(AnalysisQuickerMateProbes, OnePlyAndTheShortMateSearch) {
  TAnalysisProblem shared;
  g_pProblem = &shared;
  TRootBoard b("7k/8/6K1/8/8/8/8/1Q6 w", 1);  // Qb8#
  ASSERT_TRUE(b.IsSetUp());
  UseSearchLayerHooks(b.get());
  auto& st = b->m_pSearchContext->m_State.m_Plain;
  EXPECT_TRUE((ProbeMates<1, 0>(b.get())));
  EXPECT_TRUE((ProbeMates<2, 0>(b.get())));
  st.m_Counters.m_ucShortMateNesting = 1;
  EXPECT_FALSE((ProbeMates<1, 0>(b.get())));
  EXPECT_FALSE((ProbeMates<2, 0>(b.get())));
  st.m_Counters.m_ucShortMateNesting = 0;
  g_pProblem = nullptr;
}

// --- Queen-line tests of kinds 1 and 2 -----------------------------------

// Kh6 and Qe5 against Kh8 and the pinned Rg7: after a pass Black must play
// Kg8 and Qxg7 mates, but Qxg7 mates at once too, so the test leaves the
// position to the ordinary search, with no mark and everything put back.
template <int NodeKind>
void ExpectDirectMateLeftToTheSearch() {
  TRootBoard b("7k/6r1/7K/4Q3/8/8/8/8 w", 21);
  ASSERT_TRUE(b.IsSetUp());
  UseSearchLayerHooks(b.get());
  b->m_ucSearchMode = 1;
  b->m_uiSpecialHeuristics = SH_REDUCTIONTOGLOBREGPOS;
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b.get());
  const TChessboard before = *b.get();
  const auto& st = b->m_pSearchContext->m_State.m_Plain;
  EXPECT_FALSE(ProbeQueenLineThroughBlackRook<NodeKind>(b.get(), nullptr)) << NodeKind;
  EXPECT_EQ(b->m_uiSpecialHeuristics, before.m_uiSpecialHeuristics);
  EXPECT_EQ(b->m_iHeuristicsKey, before.m_iHeuristicsKey);
  EXPECT_EQ(b->m_usPliesLeft, before.m_usPliesLeft);
  EXPECT_EQ(st.m_HeuristicLine.m_QueenLine.m_shBlockBlackPawnsPly, -1);
  EXPECT_FALSE(st.m_Counters.m_bQueenLineProbeActive);
  EXPECT_FALSE(b->m_usNodeFlags & NF_QUEEN_LINE_MARK);
}

TEST(AnalysisQueenLineProbes, ADirectMateLeavesItToTheSearch) {
  ExpectDirectMateLeftToTheSearch<1>();
  ExpectDirectMateLeftToTheSearch<2>();
}

// The entry rules hold for every kind: 20 plies, no heuristics, or a
// queen-line search already running decline at once.
TEST(AnalysisQueenLineProbes, EntryRules) {
  struct TCase {
    int plies;
    std::uint8_t mode;
    bool active;
  };
  const TCase cases[] = {{20, 1, false}, {25, 2, false}, {25, 1, true}};
  for (const TCase& c : cases) {
    TRootBoard b("7k/6r1/7K/4Q3/8/8/8/8 w", c.plies);
    ASSERT_TRUE(b.IsSetUp());
    b->m_ucSearchMode = c.mode;
    auto& st = b->m_pSearchContext->m_State.m_Plain;
    st.m_Counters.m_bQueenLineProbeActive = c.active;
    EXPECT_FALSE(ProbeQueenLineThroughBlackRook<1>(b.get(), nullptr)) << c.plies;
    EXPECT_FALSE(ProbeQueenLineThroughBlackRook<2>(b.get(), nullptr)) << c.plies;
    EXPECT_FALSE(b->m_usNodeFlags & NF_QUEEN_LINE_MARK) << c.plies;
    EXPECT_EQ(st.m_Counters.m_bQueenLineProbeActive, c.active);
    st.m_Counters.m_bQueenLineProbeActive = false;
  }
}

}  // namespace
