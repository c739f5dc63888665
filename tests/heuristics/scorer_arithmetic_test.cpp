// The scorer's byte arithmetic: the final byte clamps, the bonuses after a
// pass never wrap, and a far repetition is tried first.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "board/special_heuristic_bits.h"
#include "heuristics/scorer/final_score_and_sort.h"
#include "heuristics/scorer/reply_loop_head.h"
#include "heuristics/scorer/reply_scorer.h"
#include "move_test_helpers.h"
#include "scorer_test_helpers.h"

namespace {

using movetest::ParseMove;
using movetest::TRootBoard;

TMove Scored(const char* text, int score) {
  TMove m = ParseMove(text);
  m.m_ucExtra = static_cast<std::uint8_t>(static_cast<std::int8_t>(score));
  return m;
}

using scorertest::ScoreOf;

struct TFinalRow {
  std::int16_t primary, secondary;
  int byte;
};

TEST(ScorerArithmeticTests, FinalByteClampsWithoutWrapping) {
  const TFinalRow rows[] = {
      {3, -2, 10},          {50, 0, 126},  // 200
      {31, 3, 126},         {31, 2, 126},  // 127 is left to pruned replies
      {31, 1, 125},         {-40, 0, -128},    {-32, 0, -128},
      {-33, 4, -128},       {0, -129, -128},   {8000, 8000, 126},  // far past 16 bits of 4P + S
      {-8000, -8000, -128}, {-32768, 0, -128}, {32767, 32767, 126},
  };
  for (const TFinalRow& row : rows)
    EXPECT_EQ(FinalScoreByte(row.primary, row.secondary), row.byte) << row.primary << ' ' << row.secondary;
}

struct TBesideKingRow {
  const char* fen;
  std::vector<std::pair<const char*, int>> before;
  std::vector<std::pair<const char*, int>> after;  // in the new order
};

// The sort keeps equal scores in list order, over the whole byte range:
// -128 first, pruned replies (127) last; every other round a short list,
// the length of most reply lists.
TEST(ScorerArithmeticTests, SortIsStableAndAscendingOverTheWholeByte) {
  std::mt19937 engine(44);
  for (int round = 0; round < 800; ++round) {
    const int count = std::uniform_int_distribution<int>(0, round % 2 == 0 ? 48 : MAX_MOVES)(engine);
    const int spread = std::uniform_int_distribution<int>(0, 255)(engine);
    const int base = std::uniform_int_distribution<int>(-128, 127 - spread)(engine);
    std::vector<TMove> moves(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const int score = base + std::uniform_int_distribution<int>(0, spread)(engine);
      moves[static_cast<std::size_t>(i)] = MakeMove(i % 64, (i / 64) * 8, 0, static_cast<std::int8_t>(score));
    }
    std::vector<TMove> expected = moves;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const TMove& a, const TMove& b) { return ScoreOf(a) < ScoreOf(b); });
    SortRepliesByScore(moves.data(), count);
    for (int i = 0; i < count; ++i)
      ASSERT_EQ(moves[static_cast<std::size_t>(i)].AsWord(), expected[static_cast<std::size_t>(i)].AsWord())
          << "round " << round << " entry " << i;
  }
}

TEST(ScorerArithmeticTests, RookRepliesBesideTheWhiteKingComeFirst) {
  const TBesideKingRow rows[] = {
      // White king on g1: f1 and h1 on its rank (file 7 - 1) gain 9, g2 on
      // its file (the first rank) 18; the rook's other reply and another
      // man's stay.
      {"7k/8/8/8/8/8/5n1r/6K1 b",
       {{"h2h5", -3}, {"h2f1", 0}, {"h2h1", 2}, {"h2g2", 6}, {"f2d3", -4}},
       {{"h2g2", -12}, {"h2f1", -9}, {"h2h1", -7}, {"f2d3", -4}, {"h2h5", -3}}},
      // The corner: a reply already at -125 stops at -128.
      {"7k/8/8/8/8/8/1r6/K7 b",
       {{"b2b1", -125}, {"b2a2", -120}, {"b2b5", 0}},
       {{"b2b1", -128}, {"b2a2", -128}, {"b2b5", 0}}},
      // Away from every edge only the squares beside the king count, by 4.
      {"7k/8/8/3r4/4K3/8/8/8 b",
       {{"d5e5", 0}, {"d5d4", 1}, {"d5c5", -2}, {"d5d6", 3}},
       {{"d5e5", -4}, {"d5d4", -3}, {"d5c5", -2}, {"d5d6", 3}}},
  };
  for (const TBesideKingRow& row : rows) {
    TRootBoard root(row.fen, 12);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    std::vector<TMove> moves;
    for (const auto& [text, score] : row.before) moves.push_back(Scored(text, score));
    PreferRepliesBesideWhiteKing(root.get(), moves.data(), static_cast<int>(moves.size()));
    ASSERT_EQ(moves.size(), row.after.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
      EXPECT_EQ(movetest::MoveText(moves[i]), row.after[i].first) << row.fen << " entry " << i;
      EXPECT_EQ(ScoreOf(moves[i]), row.after[i].second) << row.fen << ' ' << row.after[i].first;
    }
  }
}

TEST(ScorerArithmeticTests, SafeEvasionsGainFiveAndAPrunedOneReturnsAt122) {
  // A pawn checks and White has nothing else: every king step holds.
  TRootBoard root("8/8/8/4k3/3P4/8/8/7K b", 18);
  ASSERT_TRUE(root.IsSetUp());
  TScorerCall call;
  call.m_pNode = root.get();
  call.m_pState = &StateOf(root.get());
  call.m_Call.m_ucBlackKingFlights = 2;
  TMove moves[] = {Scored("e5f6", 127), Scored("e5f5", -125), Scored("e5e6", -123), Scored("e5f4", 10),
                   Scored("e5c5", 127)};  // onto the pawn's guard: refused
  ApplySafeEvasionBonus(call, moves, 5);
  EXPECT_EQ(ScoreOf(moves[0]), 122);
  EXPECT_EQ(ScoreOf(moves[1]), -128);
  EXPECT_EQ(ScoreOf(moves[2]), -128);
  EXPECT_EQ(ScoreOf(moves[3]), 5);
  EXPECT_EQ(ScoreOf(moves[4]), 127);
  // Not in a long line.
  TRootBoard shortLine("8/8/8/4k3/3P4/8/8/7K b", 16);
  call.m_pNode = shortLine.get();
  TMove same[] = {Scored("e5f6", 127)};
  ApplySafeEvasionBonus(call, same, 1);
  EXPECT_EQ(ScoreOf(same[0]), 127);
}

using scorertest::TRepetitionLine;

TScorerResult ScoreWithSearchMode(TChessboard* node, std::uint32_t sh, std::uint8_t mode, std::vector<TMove>& out) {
  node->m_uiSpecialHeuristics = sh;
  node->m_ucSearchMode = mode;
  TMove moves[MAX_MOVES];
  const int count = scorertest::LegalReplies(node, moves);
  const TScorerResult result =
      FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Silent, TScorerNodes::Search>(*node, count, moves);
  out.assign(moves, moves + count);
  return result;
}

TEST(ScorerArithmeticTests, AFarRepetitionIsTriedFirstAtMinus128) {
  TRepetitionLine line(true);
  ASSERT_NE(line.node, nullptr);
  std::vector<TMove> moves;
  const TScorerResult result = ScoreWithSearchMode(line.node, SH_DONTRECEDEBLACKKING, 2, moves);
  ASSERT_EQ(result.m_Verdict, TScorerVerdict::Kept);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(movetest::MoveText(moves[0]), "b8a8");
  EXPECT_EQ(ScoreOf(moves[0]), REPEATING_REPLY);
}

TEST(ScorerArithmeticTests, ANearRepetitionCutsTheNode) {
  for (const std::uint8_t mode : {1, 2}) {
    TRepetitionLine line(false);
    ASSERT_NE(line.node, nullptr);
    std::vector<TMove> moves;
    EXPECT_EQ(ScoreWithSearchMode(line.node, SH_DONTRECEDEBLACKKING, mode, moves).m_Verdict, TScorerVerdict::Repetition)
        << "search mode " << int{mode};
  }
}

TEST(ScorerArithmeticTests, WithoutSpecialHeuristicsARepetitionIsOrderedNotCut) {
  for (const bool far : {true, false}) {
    TRepetitionLine line(far);
    ASSERT_NE(line.node, nullptr);
    std::vector<TMove> moves;
    const TScorerResult result = ScoreWithSearchMode(line.node, 0, 1, moves);
    ASSERT_EQ(result.m_Verdict, TScorerVerdict::Kept);
    EXPECT_EQ(result.m_ucKept, moves.size());
    EXPECT_EQ(movetest::MoveText(moves[0]), "b8a8");
    EXPECT_EQ(ScoreOf(moves[0]), REPEATING_REPLY);
  }
}

}  // namespace
