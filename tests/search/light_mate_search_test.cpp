#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/heuristics_entry.h"
#include "board/search_hooks.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "mate_hooks.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "search/light_mate_search.h"

namespace {

using movetest::PlayLineByHand;
using movetest::TRootBoard;

// Where White mates, the light search never reports a refutation.
TEST(FindMateLightWhite, NeverRefutesAMate) {
  matepos::TMatePositionSource source(4711);
  TRootBoard root;
  int mates = 0;
  for (int i = 0; i < 600; ++i) {
    TChessboard* b = source.Next(root, 5);
    if (!materef::WhiteMatesWithin(b, 3)) continue;
    ++mates;
    for (std::uint16_t budget : {2, 4})
      ASSERT_EQ(FindMateLightWhite(b, budget), LIGHT_NOT_REFUTED) << matepos::Describe(b) << " budget " << budget;
  }
  EXPECT_GT(mates, 50);
}

// Held to the forcing candidates (level 0: checks only), the light search
// leaves White's quiet moves unsearched: where White mates, it may find the
// line doubtful but never refuted.
TEST(FindMateLightWhite, ForcingCandidatesNeverRefuteAMate) {
  matepos::TMatePositionSource source(4711);
  TRootBoard root;
  int mates = 0;
  for (int i = 0; i < 600; ++i) {
    TChessboard* b = source.Next(root, 5);
    if (!materef::WhiteMatesWithin(b, 3)) continue;
    ++mates;
    TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
    WritableForcedMateSettings(st).m_cForcedMateLevel = 0;
    WritableForcedMateSettings(st).m_bForcedMateInitialEdgePass = false;
    b->m_uiSpecialHeuristics = SH_FINDFORCEDMATE;
    for (std::uint16_t budget : {2, 4})
      ASSERT_NE(FindMateLightWhite(b, budget), LIGHT_REFUTED) << matepos::Describe(b) << " budget " << budget;
    b->m_uiSpecialHeuristics = 0;
  }
  EXPECT_GT(mates, 50);
}

TEST(FindMateLightBlack, AtTheHorizonAReplyWithoutMateInOneIsAnswered) {
  // Black to move; Kb7 leaves White no mate in one, but with budget 1 the
  // reply counts as answered.
  TRootBoard board("k7/8/2K5/8/8/8/8/7R b", 4);
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_EQ(FindMateLightBlack(board.get(), 1), LIGHT_NOT_REFUTED);
}

TEST(FindMateLightBlack, NoReplyMateOrStalemate) {
  TRootBoard mated("R5k1/5ppp/8/8/8/8/8/6K1 b", 4);
  ASSERT_TRUE(mated.IsSetUp());
  EXPECT_EQ(FindMateLightBlack(mated.get(), 3), LIGHT_NOT_REFUTED);
  TRootBoard stalemated("k7/8/1Q6/8/8/8/8/6K1 b", 4);
  ASSERT_TRUE(stalemated.IsSetUp());
  EXPECT_EQ(FindMateLightBlack(stalemated.get(), 3), LIGHT_REFUTED);
}

TEST(FindMateLightWhite, EveryMoveRefusedOrGated) {
  // White's only man is the king, and it cannot move: refuted.
  TRootBoard stuck("8/8/8/8/8/1q6/8/K1k5 w", 5);
  ASSERT_TRUE(stuck.IsSetUp());
  EXPECT_EQ(FindMateLightWhite(stuck.get(), 4), LIGHT_REFUTED);
  // Every move gated by the strict surrounded-king heuristic (the Black
  // king keeps three squares): doubtful.
  TRootBoard gated("8/8/8/4k3/8/8/8/K7 w", 5);
  ASSERT_TRUE(gated.IsSetUp());
  gated->m_uiSpecialHeuristics = SH_ASSERTBLACKKINGSURROUNDED;
  WritableHeuristicSettings(gated->m_pSearchContext->m_State.m_Plain).m_bAssertSurroundedStrict = true;
  EXPECT_EQ(FindMateLightWhite(gated.get(), 4), LIGHT_DOUBTFUL);
}

// A stop aimed at another worker's slot does not interrupt this thread; one
// aimed at every thread does.
TEST(FindMateLightWhite, StopsOnlyForItsOwnThread) {
  TChessProblem problem;
  TRootBoard board("k7/8/2K5/8/8/8/8/7R w", 5);
  ASSERT_TRUE(board.IsSetUp());
  AttachSolveControl(board.get(), &problem);
  problem.ForceState(TSolveState::Stop, 5);
  EXPECT_EQ(FindMateLightWhite(board.get(), 4), LIGHT_NOT_REFUTED);
  problem.ForceState(TSolveState::Stop, TARGET_ALL_THREADS);
  EXPECT_EQ(FindMateLightWhite(board.get(), 4), LIGHT_CUT);
  AttachSolveControl(board.get(), nullptr);
}

// The replies of a Black node in the order it tries them, with a manual
// request posted while the first reply is searched. One test thread at a
// time: the fake reads the record through a global.
struct TReplyRecord {
  TChessProblem* m_pProblem = nullptr;
  std::uint16_t m_usRequestPlies = 0;
  std::uint8_t m_ucReorder = 0;
  std::vector<std::string> m_vTried;
};
TReplyRecord* g_pReplyRecord = nullptr;

TReplyCheck RecordReplyAndPostOnce(TChessboard* child, TMove* /*reply*/) {
  TReplyRecord& record = *g_pReplyRecord;
  record.m_vTried.push_back(movetest::MoveText(child->m_LastMove));
  // A jump of 3 asks to pass two replies over; the light search only reorders.
  if (record.m_vTried.size() == 1)
    record.m_pProblem->PostRequest(TARGET_ALL_THREADS, record.m_usRequestPlies, record.m_ucReorder, 3, TMove{});
  return TReplyCheck::NoObjection;
}

// The Black king in the middle has eight replies, none allowing a mate in
// one: every one is answered at the horizon.
std::vector<std::string> TriedReplies(TChessProblem& problem, std::uint16_t requestPlies, std::uint8_t reorder,
                                      int* result) {
  TRootBoard board("8/8/8/3k4/8/8/8/K6R b", 4);
  EXPECT_TRUE(board.IsSetUp());
  AttachSolveControl(board.get(), &problem);
  TReplyRecord record{&problem, requestPlies, reorder, {}};
  g_pReplyRecord = &record;
  THeuristicsEntry entry = PassThroughHeuristicsEntry();
  entry.CheckReply[0] = RecordReplyAndPostOnce;
  {
    matehooks::TScopedHooks scoped(board.get(), matehooks::NotKnownHooks());
    board->m_pSearchContext->m_Hooks.m_pHeuristics = &entry;
    *result = FindMateLightBlack(board.get(), 1);
  }
  g_pReplyRecord = nullptr;
  AttachSolveControl(board.get(), nullptr);
  return record.m_vTried;
}

TEST(FindMateLightBlack, ServesAReorderRequestForItsLine) {
  int result = -1;
  TChessProblem plain;
  const std::vector<std::string> order = TriedReplies(plain, 0, 0, &result);
  ASSERT_EQ(order.size(), 8u);
  ASSERT_EQ(result, LIGHT_NOT_REFUTED);

  // Swap (1): the first reply and the second change places and the list
  // is taken again from the first place. To the end (2): the first reply
  // goes behind the last. Neither skips a reply, whatever the jump says.
  std::vector<std::string> swapped = {order[0], order[1], order[0]};
  swapped.insert(swapped.end(), order.begin() + 2, order.end());
  std::vector<std::string> toEnd = order;
  toEnd.push_back(order[0]);
  struct TCase {
    std::uint8_t reorder;
    std::vector<std::string> expected;
  };
  for (const TCase& c : {TCase{1, swapped}, TCase{2, toEnd}}) {
    TChessProblem problem;
    // Served at this node: four plies left, the request names four.
    EXPECT_EQ(TriedReplies(problem, 4, c.reorder, &result), c.expected) << int(c.reorder);
    EXPECT_EQ(result, LIGHT_NOT_REFUTED) << int(c.reorder);
    EXPECT_EQ(problem.State(), TSolveState::Run) << "served, the saved state is back";
  }
}

TEST(FindMateLightBlack, LeavesARequestForAShallowerLinePending) {
  TChessProblem problem;
  int result = -1;
  EXPECT_EQ(TriedReplies(problem, 5, 1, &result).size(), 1u);
  EXPECT_EQ(result, LIGHT_CUT);
  EXPECT_EQ(problem.State(), TSolveState::Request);
}

TEST(RepeatedPositionPlies, FourPliesBackWithoutPawnsOrCaptures) {
  TRootBoard root("k7/8/2K5/8/8/8/8/7R w", 9);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* back = PlayLineByHand(root.get(), {"h1h2", "a8b8", "h2h1", "b8a8"});
  EXPECT_EQ(RepeatedPositionPlies(back), 9);
  TChessboard* fresh = PlayLineByHand(root.get(), {"h1h2", "a8b8", "h2h3", "b8a8"});
  EXPECT_EQ(RepeatedPositionPlies(fresh), 0);
}

}  // namespace
