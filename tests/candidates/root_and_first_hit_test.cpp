#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "candidate_test_support.h"
#include "candidates/candidate_classes.h"
#include "candidates/candidate_generation.h"
#include "candidates/root_candidates.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "problem/chess_problem.h"
#include "problem/sort_indication_text.h"

namespace {

using candtest::Texts;
using candtest::TFixture;
using matehooks::CallLog;
using matehooks::NotKnownHooks;
using matehooks::RecordAndFail;
using movetest::ParseMove;
using Strings = std::vector<std::string>;

using candtest::Holds;

Strings Root(TChessboard* board, const TMove* rootMove) {
  TMove list[MAX_MOVES];
  const int n = GenerateRootWhiteCandidates<3, false>(board, list, rootMove, false);
  return Texts(list, n);
}

TEST(GenerateRootWhiteCandidates, TheRootMoveByItsThreatTest) {
  TFixture board("k7/8/8/8/8/8/8/4K2R w", 9, NotKnownHooks());
  // No mate is found: a quiet root move is not listed; a check is listed
  // once, by the classes.
  const TMove quiet = ParseMove("h1h4");
  EXPECT_FALSE(Holds(Root(board.get(), &quiet), "h1h4"));
  const TMove check = ParseMove("h1h8");
  const Strings withCheck = Root(board.get(), &check);
  EXPECT_EQ(std::count(withCheck.begin(), withCheck.end(), "h1h8"), 1);
  // An illegal or impossible root move is never made.
  for (const char* text : {"e1e3", "h1a1", "a8a7"}) {
    const TMove bad = ParseMove(text);
    EXPECT_FALSE(Holds(Root(board.get(), &bad), text)) << text;
  }
  // With a mate in one found after the pass the quiet move is listed, all
  // four of its bytes as handed in.
  board.Hooks().m_ShortMates.IsWhiteMateInOne = candtest::AlwaysMate;
  TMove marked = ParseMove("h1h4");
  marked.m_ucExtra = 0x55;
  TMove list[MAX_MOVES];
  const int n = GenerateRootWhiteCandidates<0, false>(board.get(), list, &marked, false);
  bool found = false;
  for (int i = 0; i < n; ++i)
    if (MovesEqual(list[i], marked)) {
      found = true;
      EXPECT_EQ(list[i].m_ucExtra, 0x55);
    }
  EXPECT_TRUE(found);
}

TEST(GenerateRootWhiteCandidates, AKingWalkingUpToTheBlackKingNeedsMateInFour) {
  // Ke2-f3 walks from three squares off the Black king on h4 to two.
  TFixture board("8/8/8/8/7k/8/4K3/8 w", 9, NotKnownHooks());
  board.Hooks().m_ShortMates.IsWhiteMateInFour = RecordAndFail;
  CallLog().clear();
  const TMove walk = ParseMove("e2f3");
  Root(board.get(), &walk);
  EXPECT_EQ(CallLog().size(), 1u);
  // From two squares to two: the mate-in-one test.
  TFixture near("8/8/8/8/7k/5K2/8/8 w", 9, NotKnownHooks());
  near.Hooks().m_ShortMates.IsWhiteMateInFour = RecordAndFail;
  CallLog().clear();
  const TMove step = ParseMove("f3f4");
  Root(near.get(), &step);
  EXPECT_TRUE(CallLog().empty());
}

TEST(LeavesSingleBlackDefence, OneEscapeTwoEscapesAndADoubtfulReply) {
  // Black's king has a7, b7 and b8; the search stops at the second escape.
  TFixture two("k7/8/8/8/8/8/8/6KR b", 8, NotKnownHooks());
  TMove out{};
  EXPECT_FALSE(LeavesSingleBlackDefence(two.get(), &out));
  EXPECT_EQ(movetest::MoveText(out), "a8b7");
  // One reply: Kb8 only, and no quick mate follows it.
  TFixture one("k7/8/1K6/8/8/8/8/7N b", 8, NotKnownHooks());
  EXPECT_TRUE(LeavesSingleBlackDefence(one.get(), &out));
  EXPECT_EQ(movetest::MoveText(out), "a8b8");
  // Kxa7 leaves White a bare king: doubtful, so no single defence.
  TFixture doubtful("1k6/R7/8/8/8/8/8/7K b", 8, NotKnownHooks());
  EXPECT_FALSE(LeavesSingleBlackDefence(doubtful.get(), &out));
}

TEST(AppendRootThreatMoves, KeepsSingleDefenceThreatsAndSkipsListedMoves) {
  // After a knight move Black's only move is Kb8; the hooks mate after
  // every pass. Moves on entry are never listed again.
  TSearchHookTables hooks = NotKnownHooks();
  hooks.m_ShortMates.IsWhiteMateInFour = candtest::AlwaysMate;
  TFixture board("k7/8/1K6/8/8/8/8/7N w", 9, hooks);
  TMove list[MAX_MOVES];
  list[0] = ParseMove("h1f2");
  const int n = AppendRootThreatMoves(board.get(), 1, list);
  const Strings added = Texts(list + 1, n - 1);
  EXPECT_TRUE(Holds(added, "h1g3"));
  EXPECT_FALSE(Holds(added, "h1f2"));
  // Without the four-move mate nothing is kept.
  board.Hooks().m_ShortMates.IsWhiteMateInFour = NotKnownHooks().m_ShortMates.IsWhiteMateInFour;
  EXPECT_EQ(AppendRootThreatMoves(board.get(), 1, list), 1);
}

void SetLevel(TChessboard* board, int level, int withOther, bool cycleTwice, bool edgePass) {
  TSearchStatePlain& state = board->m_pSearchContext->m_State.m_Plain;
  WritableForcedMateSettings(state).m_cForcedMateLevel = static_cast<std::int8_t>(level);
  WritableForcedMateSettings(state).m_cForcedMateWithOtherHeuristics = static_cast<std::int8_t>(withOther);
  WritableForcedMateSettings(state).m_bForcedMateCycleTwice = cycleTwice;
  WritableForcedMateSettings(state).m_bForcedMateInitialEdgePass = edgePass;
}

TEST(GenerateFirstWhiteCandidatesForLevel, SeriesAndLevelFromTheContext) {
  TFixture board("k7/8/1K6/8/8/8/8/7R w", 9, NotKnownHooks());
  TMove list[MAX_MOVES];
  // The plain series stops at the first check; the VerifyHeuristics series
  // takes the first move leaving Black a single reply.
  SetLevel(board.get(), 3, -1, false, true);
  ASSERT_EQ(GenerateFirstWhiteCandidatesForLevel(board.get(), list, false), 1);
  EXPECT_EQ(movetest::MoveText(list[0]), "h1h8");
  SetLevel(board.get(), 3, 1, false, false);
  ASSERT_EQ(GenerateFirstWhiteCandidatesForLevel(board.get(), list, false), 1);
  EXPECT_EQ(movetest::MoveText(list[0]), "h1h2");
  SetLevel(board.get(), 3, 0, true, false);
  ASSERT_EQ(GenerateFirstWhiteCandidatesForLevel(board.get(), list, false), 1);
  EXPECT_EQ(movetest::MoveText(list[0]), "h1h2");
  // Levels 10 to 12 mean 9; 13 and above give nothing.
  SetLevel(board.get(), 12, 1, false, false);
  EXPECT_EQ(GenerateFirstWhiteCandidatesForLevel(board.get(), list, false), 1);
  for (const int level : {13, -1}) {
    SetLevel(board.get(), level, 1, false, false);
    EXPECT_EQ(GenerateFirstWhiteCandidatesForLevel(board.get(), list, false), 0) << level;
  }
}

TEST(GenerateFirstWhiteCandidates, TheHintAloneIsFoundInTheTail) {
  TChessProblem problem;
  TChessboard* board = problem.m_pStartBoard;
  ASSERT_TRUE(SetUpPosition(*board, "k7/8/8/8/8/8/4P3/4K3 w", 9));
  AcquireSolveMemory(&problem);
  ParseSortIndications(*problem.m_SearchSortIndications, "1.Ke1-d1");
  matehooks::TScopedHooks hooks(board, NotKnownHooks());
  TMove list[MAX_MOVES];
  const int full = GenerateWhiteCandidates<4, true>(board, list, false);
  EXPECT_EQ(Texts(list, full), Strings{"e1d1"});
  EXPECT_EQ((GenerateFirstWhiteCandidates<4, true>(board, list, false)), 1);
  EXPECT_EQ(movetest::MoveText(list[0]), "e1d1");
}

TEST(GenerateFirstWhiteCandidates, EvasionsEndTheCallBeforeTheCollector) {
  // Level 4, in check, the Black king with many flights: the evasions that
  // keep a checking promotion are the whole answer.
  TFixture board("8/4P3/8/8/k2b4/8/8/6K1 w", 9, NotKnownHooks());
  TMove list[MAX_MOVES];
  const int n = GenerateFirstWhiteCandidates<4, false>(board.get(), list, false);
  TMove full[MAX_MOVES];
  const int m = AppendCheckEvasionsWithThreat(board.get(), 0, full);
  EXPECT_EQ(m, 4);
  EXPECT_EQ(Texts(list, n), Texts(full, m));
}

}  // namespace
