// The scorer's defence-analysis instances: where the others would decide
// the node they report the reply (cleared among the preferred moves, passed
// to the dropped-reply callback) when the node has search mode 2 or an
// empty SH word, and go on scoring.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/special_heuristic_bits.h"
#include "heuristics/scorer/reply_scorer.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "scorer_test_helpers.h"

namespace {

using movetest::TRootBoard;

std::vector<std::string>& Reported() {
  static std::vector<std::string> texts;
  return texts;
}

void Record(std::uint32_t, const char* text, std::int32_t, const std::string&) { Reported().push_back(text); }

struct TRow {
  const char* what;
  std::uint32_t sh;
  std::uint8_t mode;
  bool reported;
};

// Black's a8-a1 mates White: the check-answer test fires for it.
TEST(ScorerDefenceReportTests, AReplyWhiteCannotMeetIsReportedNotDecided) {
  const TRow rows[] = {
      {"heuristics in search mode 1", SH_KEEPKINGONTHEEDGE, 1, false},
      {"an empty word", 0, 1, true},
      {"search mode 2", SH_KEEPKINGONTHEEDGE, 2, true},
  };
  for (const TRow& row : rows) {
    for (const bool withCallback : {false, true}) {
      Reported().clear();
      TChessProblem problem;
      problem.m_pfnDroppedReply = withCallback ? &Record : nullptr;
      // 16 plies: the check-answer rule asks only CanWhiteMeetCheck.
      TRootBoard root("r6k/8/8/8/8/8/6PP/7K b", 16);
      root->m_pProblem = &problem;
      root->m_uiSpecialHeuristics = row.sh;
      root->m_ucSearchMode = row.mode;
      TMove moves[MAX_MOVES];
      const int count = scorertest::LegalReplies(root.get(), moves);
      const TScorerResult result =
          FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Silent, TScorerNodes::DefenceAnalysis>(
              *root.get(), count, moves);
      EXPECT_EQ(result.m_Verdict, TScorerVerdict::Kept) << row.what;
      EXPECT_EQ(result.m_ucKept, count) << row.what;
      const auto& listed = problem.m_vPreferredFirstMoves;
      if (row.reported) {
        ASSERT_EQ(listed.size(), 1u) << row.what;
        EXPECT_EQ(movetest::MoveText(listed[0]), "a8a1") << row.what;
        EXPECT_EQ(problem.m_vPreferredFirstMoveEnabled, std::vector<bool>{false}) << row.what;
        const std::vector<std::string> expected =
            withCallback ? std::vector<std::string>{"Ra8-a1"} : std::vector<std::string>{};
        EXPECT_EQ(Reported(), expected) << row.what;
      } else {
        EXPECT_TRUE(listed.empty()) << row.what;
        EXPECT_TRUE(Reported().empty()) << row.what;
      }
    }
  }
  // On a longer line the surviving-move test fires as well: two reports,
  // one entry.
  {
    Reported().clear();
    TChessProblem problem;
    problem.m_pfnDroppedReply = &Record;
    TRootBoard root("r6k/8/8/8/8/8/6PP/7K b", 18);
    root->m_pProblem = &problem;
    TMove moves[MAX_MOVES];
    const int count = scorertest::LegalReplies(root.get(), moves);
    const TScorerResult result =
        FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Silent, TScorerNodes::DefenceAnalysis>(*root.get(),
                                                                                                         count, moves);
    EXPECT_EQ(result.m_Verdict, TScorerVerdict::Kept);
    EXPECT_EQ(problem.m_vPreferredFirstMoves.size(), 1u);
    EXPECT_EQ(Reported(), (std::vector<std::string>{"Ra8-a1", "Ra8-a1"}));
  }
  // The instance without the switch decides the node.
  TRootBoard root("r6k/8/8/8/8/8/6PP/7K b", 18);
  root->m_uiSpecialHeuristics = SH_KEEPKINGONTHEEDGE;
  TMove moves[MAX_MOVES];
  const int count = scorertest::LegalReplies(root.get(), moves);
  const TScorerResult plain = FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Silent, TScorerNodes::Search>(
      *root.get(), count, moves);
  EXPECT_EQ(plain.m_Verdict, TScorerVerdict::NoMate);
}

// A repetition of the line within four plies is reported and cuts the
// node in search mode 2 as well: the switch changes only the tests that
// would decide that White cannot answer a check or mates too late.
TEST(ScorerDefenceReportTests, ANearRepetitionIsReportedAndCutsInSearchModeTwo) {
  for (const std::uint8_t mode : {1, 2}) {
    TChessProblem problem;
    scorertest::TRepetitionLine line(false);
    ASSERT_NE(line.node, nullptr);
    line.node->m_pProblem = &problem;
    line.node->m_uiSpecialHeuristics = SH_DONTRECEDEBLACKKING;
    line.node->m_ucSearchMode = mode;
    TMove moves[MAX_MOVES];
    const int count = scorertest::LegalReplies(line.node, moves);
    const TScorerResult result =
        FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Silent, TScorerNodes::DefenceAnalysis>(*line.node,
                                                                                                         count, moves);
    EXPECT_EQ(result.m_Verdict, TScorerVerdict::Repetition) << "search mode " << int{mode};
    const auto& listed = problem.m_vPreferredFirstMoves;
    ASSERT_EQ(listed.size(), mode == 2 ? 1u : 0u) << "search mode " << int{mode};
    if (mode == 2) {
      EXPECT_EQ(movetest::MoveText(listed[0]), "b8a8");
    }
  }
}

}  // namespace
