// The reduced Black-reply scorer as its callers rely on it: its result
// protocol (kept count, 1 for a reply make-move doubts, -r of the per-reply
// check, -3 for a repetition), ordering only with the SH word 0, and the
// forced-mate mode narrowing the word and handing it back.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "board/heuristics_key.h"
#include "board/make_black_move.h"
#include "board/move_text.h"
#include "board/position_id.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/reply_checks/per_reply_checks.h"
#include "heuristics/scorer/black_reply_scorer.h"
#include "heuristics/scorer/forced_mate_key.h"
#include "heuristics/scorer/reply_loop_head.h"
#include "heuristics/scorer/scorer_inputs.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "random_positions.h"
#include "scorer_test_helpers.h"
#include "search/moves_log.h"
#include "temp_folder.h"
#include "working_directory.h"

namespace {

using movetest::TRootBoard;

int CallReduced(bool forcedMate, bool log, TChessboard* node, int count, TMove* moves) {
  if (forcedMate)
    return log ? FilterAndOrderBlackMovesReduced<true, true>(node, count, moves)
               : FilterAndOrderBlackMovesReduced<true, false>(node, count, moves);
  return log ? FilterAndOrderBlackMovesReduced<false, true>(node, count, moves)
             : FilterAndOrderBlackMovesReduced<false, false>(node, count, moves);
}

using scorertest::ScoreOf;

using scorertest::TRepetitionLine;

int ScoreLine(TChessboard* node, std::uint32_t sh, std::uint8_t mode, std::vector<TMove>& out) {
  node->m_uiSpecialHeuristics = sh;
  node->m_ucSearchMode = mode;
  TMove moves[MAX_MOVES];
  const int count = scorertest::LegalReplies(node, moves);
  const int result = CallReduced(false, false, node, count, moves);
  out.assign(moves, moves + count);
  return result;
}

TEST(ReducedScorerProtocolTests, EmptyAndRefusedListsKeepNothing) {
  TRootBoard stalemate("k7/8/1Q6/8/8/8/8/7K b", 10);
  TMove moves[MAX_MOVES];
  const int count = scorertest::PseudoLegalReplies(stalemate.get(), moves);
  ASSERT_GT(count, 0);
  for (const bool forced : {false, true})
    for (const bool log : {false, true}) {
      stalemate->m_uiSpecialHeuristics = SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE;
      EXPECT_EQ(CallReduced(forced, log, stalemate.get(), 0, moves), 0);
      EXPECT_EQ(CallReduced(forced, log, stalemate.get(), count, moves), 0);
      for (int i = 0; i < count; ++i) EXPECT_EQ(moves[i].m_ucExtra, PRUNED_REPLY);
    }
}

TEST(ReducedScorerProtocolTests, ANearRepetitionCutsAndRaisesTheLinesBound) {
  for (const std::uint8_t mode : {1, 2}) {
    TRepetitionLine line(false);
    ASSERT_NE(line.node, nullptr);
    std::uint16_t& bound = scorer_inputs::RepetitionLevel(StateOf(line.node), line.node->m_usPliesLeft);
    bound = 0;
    std::vector<TMove> moves;
    EXPECT_EQ(ScoreLine(line.node, SH_DONTRECEDEBLACKKING, mode, moves), -3) << "search mode " << int{mode};
    EXPECT_EQ(bound, 21) << "search mode " << int{mode};
  }
}

TEST(ReducedScorerProtocolTests, AFarRepetitionIsTriedFirstAndWithoutHeuristicsNothingIsCut) {
  TRepetitionLine far(true);
  ASSERT_NE(far.node, nullptr);
  std::vector<TMove> moves;
  const int kept = ScoreLine(far.node, SH_DONTRECEDEBLACKKING, 2, moves);
  ASSERT_GT(kept, 0);
  EXPECT_EQ(movetest::MoveText(moves[0]), "b8a8");
  EXPECT_EQ(ScoreOf(moves[0]), REPEATING_REPLY);
  for (const bool isFar : {true, false}) {
    TRepetitionLine line(isFar);
    ASSERT_EQ(ScoreLine(line.node, 0, 1, moves), static_cast<int>(moves.size()));
    EXPECT_EQ(movetest::MoveText(moves[0]), "b8a8");
  }
}

using scorertest::TShWord;

constexpr TShWord kWords[] = {
    {SH_KEEPKINGONTHEEDGE, "edge"},
    {SH_KEEPKINGWITHINEXTEDGE | SH_DONTLOSEANYFIGURES, "next edge and figures"},
    {SH_ASSERTBLACKKINGSURROUNDED | SH_DONTLOSEANYFIGURES, "surrounded and figures"},
    {SH_AREKINGSNEAR | SH_SAVEQUEENROOK | SH_DONTLETPROMOTEDQUEENMOVE, "kings near, queen and rook"},
    {SH_DONTRECEDEBLACKKING | SH_SWEEPINGWHITEROOK | SH_KEYDIAGONAL, "recede, rook, diagonal"},
};

// What the reduced scorer must answer, from its callees asked in list order:
// the first reply make-move doubts decides 1, the first the per-reply check
// objects to decides -r; else the scorer keeps replies (or the promotion
// rule's short search decides, only after a promoting check).
struct TExpected {
  bool decided = false;
  int code = 0;
  TMove reply{};
  bool promotionCheck = false;
};

TExpected Expected(TChessboard* node, const TMove* moves, int count) {
  TExpected e;
  for (int i = 0; i < count && !e.decided; ++i) {
    TChessboard* child = ChildSlotOf(node);
    *child = *node;
    child->m_pParent = node;
    TMove made = moves[i];
    const std::uint8_t r = MakeBlackMove(child, made, false);
    if (r == MAKE_MOVE_REFUSED) continue;
    if (r == MAKE_MOVE_DOUBTFUL) {
      e = {true, 1, moves[i], e.promotionCheck};
      break;
    }
    TMove reply = moves[i];
    const auto c = static_cast<std::int8_t>(IsMateDoubtfulAfterBlackMove(child, &reply));
    if (c > 0) e = {true, -c, moves[i], e.promotionCheck};
    if (moves[i].PromotionKind() != 0 && child->m_cWhiteKingChecker != CHECKER_NONE) e.promotionCheck = true;
  }
  return e;
}

TEST(ReducedScorerProtocolTests, DecisionsAreThoseOfMakeMoveAndThePerReplyCheckInListOrder) {
  TRandomPositions positions(7711);
  int decided = 0, early = 0;
  for (int i = 0; i < 160; ++i) {
    TRootBoard root;
    TRandomPositionOptions options;
    options.minMen = 3;
    options.maxMen = 14;
    const std::string fen = positions.Next(*root.get(), false, options);
    root->m_usPliesLeft = root->m_usRootPlies = static_cast<std::uint16_t>(2 * (2 + i % 8));
    TMove legal[MAX_MOVES];
    const int count = scorertest::LegalReplies(root.get(), legal);
    for (const TShWord& word : kWords) {
      root->m_uiSpecialHeuristics = word.bits;
      root->m_iHeuristicsKey = ComputeHeuristicsKey(root.get());
      const TExpected want = Expected(root.get(), legal, count);
      TMove moves[MAX_MOVES];
      std::copy(legal, legal + count, moves);
      const int got = CallReduced(false, false, root.get(), count, moves);
      if (want.decided && want.promotionCheck && got < 0) continue;  // an earlier reply's short search
      if (want.decided) {
        ++decided;
        EXPECT_EQ(got, want.code) << word.name << ' ' << fen;
        if (want.code == 1) {
          ++early;
          EXPECT_EQ(movetest::MoveText(moves[0]), movetest::MoveText(want.reply)) << word.name << ' ' << fen;
        }
      } else if (got < 0) {
        EXPECT_TRUE(want.promotionCheck) << word.name << ' ' << fen << " decided " << got;
      } else {
        EXPECT_LE(got, count) << word.name << ' ' << fen;
        for (int k = 0; k < count; ++k) EXPECT_EQ(moves[k].m_ucExtra == PRUNED_REPLY, k >= got) << fen;
        for (int k = 1; k < got; ++k) EXPECT_LE(ScoreOf(moves[k - 1]), ScoreOf(moves[k])) << fen;
      }
    }
  }
  EXPECT_GT(decided, 0);
  RecordProperty("early", early);
}

std::vector<std::string> LogLines(const std::string& path) {
  std::vector<std::string> lines;
  if (!std::filesystem::exists(path)) return lines;
  std::istringstream in(TTempFolder::Read(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The logging instance answers as its twin and writes the line of the reply
// the per-reply check refuted, one tab per ply below the root; inside a
// check's own searches it writes nothing.
TEST(ReducedScorerMovesLogTests, TheRefutedReplysLineAndNothingElse) {
  for (const bool silenced : {false, true}) {
    TScopedWorkingDirectory directory;
    TChessProblem problem;
    problem.m_nId = 7;
    TRootBoard root("4k3/8/8/8/8/8/8/4K2R w", 9);
    root->m_pProblem = &problem;
    TChessboard* node = movetest::PlayLine(root.get(), {"h1h2"});
    ASSERT_NE(node, nullptr);
    node->m_uiSpecialHeuristics = SH_KEEPKINGONTHEEDGE;
    node->m_iHeuristicsKey = ComputeHeuristicsKey(node);
    TMove legal[MAX_MOVES];
    const int count = scorertest::LegalReplies(node, legal);
    const TExpected want = Expected(node, legal, count);
    ASSERT_TRUE(want.decided);
    ASSERT_LT(want.code, 0);
    TMove plain[MAX_MOVES], logged[MAX_MOVES];
    std::copy(legal, legal + count, plain);
    std::copy(legal, legal + count, logged);
    ASSERT_EQ(CallReduced(false, false, node, count, plain), want.code);
    const std::string path = directory.Folder().File(MovesLogFileName(7, 0));
    EXPECT_TRUE(LogLines(path).empty());
    if (silenced) StateOf(node).m_Counters.m_ucDoubtfulCheckNesting = 1;
    EXPECT_EQ(CallReduced(false, true, node, count, logged), want.code);
    StateOf(node).m_Counters.m_ucDoubtfulCheckNesting = 0;
    CloseMovesLogFile(node->m_pSearchContext);
    const std::vector<std::string> lines = LogLines(path);
    if (silenced) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    TChessboard* child = ChildSlotOf(node);
    *child = *node;
    child->m_pParent = node;
    TMove made = want.reply;
    ASSERT_EQ(MakeBlackMove(child, made, false), MAKE_MOVE_MADE);
    char text[MOVE_TEXT_SIZE];
    Move2String(want.reply, text, node->m_ucSquares[want.reply.m_ucFrom],
                node->m_ucSquares[want.reply.m_ucTo] != EMPTY);
    // The king leaving the edge, written as the log writes a Black reply.
    EXPECT_EQ(std::string(text).substr(0, 4), "Ke8-");
    EXPECT_EQ(RankOf(want.reply.m_ucTo), 6);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), std::string("\t\t1 ... ") + text + " " + ToAlphanum6(TChessboardId(child->m_ucSquares)));
    EXPECT_EQ(lines.size(), 2u);  // the separator, then the reply
  }
}

TEST(ReducedScorerForcedMateTests, TheNarrowedKeyIsTheKeyOfTheForcedMateWordAlone) {
  TRootBoard root("7k/8/6QK/8/8/8/8/8 b", 8);
  TSearchStatePlain& st = StateOf(root.get());
  TForcedMateSettings& fm = WritableForcedMateSettings(st);
  WritableHeuristicSettings(st).m_bApplyDLFUDynamically = false;
  fm.m_cForcedMateLevel = 2;
  fm.m_cForcedMateWithOtherHeuristics = -1;
  fm.m_bForcedMateInitialEdgePass = false;
  for (const bool twice : {false, true}) {
    fm.m_bForcedMateCycleTwice = twice;
    root->m_uiSpecialHeuristics = SH_FINDFORCEDMATE;
    EXPECT_EQ(ForcedMateHeuristicsKey(st), twice ? 14 : 2);
    EXPECT_EQ(ForcedMateHeuristicsKey(st), ComputeHeuristicsKey(root.get()));
  }
}

TEST(ReducedScorerForcedMateTests, EveryReturnHandsTheEntryWordAndKeyBack) {
  TRandomPositions positions(7712);
  for (int i = 0; i < 60; ++i) {
    TRootBoard root;
    TRandomPositionOptions options;
    options.maxMen = 12;
    const std::string fen = positions.Next(*root.get(), false, options);
    root->m_usPliesLeft = root->m_usRootPlies = static_cast<std::uint16_t>(2 * (2 + i % 8));
    TMove legal[MAX_MOVES];
    const int count = scorertest::LegalReplies(root.get(), legal);
    for (const std::uint32_t word :
         {SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE | SH_KEYWHITEFIGURE, SH_FINDFORCEDMATE, SH_DONTLOSEANYFIGURES}) {
      root->m_uiSpecialHeuristics = word;
      root->m_iHeuristicsKey = 0x1234567;
      TMove moves[MAX_MOVES];
      std::copy(legal, legal + count, moves);
      const int result = CallReduced(true, i % 2 == 1, root.get(), count, moves);
      EXPECT_EQ(root->m_uiSpecialHeuristics, word) << fen;
      EXPECT_EQ(root->m_iHeuristicsKey, 0x1234567) << fen;
      EXPECT_NE(result, -2) << fen;  // the forced-mate mode never says no mate
      EXPECT_FALSE(StateOf(root.get()).m_Thread.m_bInScorerSearch);
    }
  }
}

}  // namespace

namespace {

// The score byte the reduced scorer gives the reply written as `text`,
// scored in search mode 2 (no per-reply check) under the SH word.
int ReducedScoreOf(const char* fen, std::uint16_t plies, std::uint32_t sh, const std::string& text) {
  TRootBoard root(fen, plies);
  EXPECT_TRUE(root.IsSetUp()) << fen;
  if (!root.IsSetUp()) return 0;
  root->m_uiSpecialHeuristics = sh;
  root->m_ucSearchMode = 2;
  root->m_iHeuristicsKey = ComputeHeuristicsKey(root.get());
  TMove moves[MAX_MOVES];
  const int count = scorertest::LegalReplies(root.get(), moves);
  EXPECT_GE(CallReduced(false, false, root.get(), count, moves), 0) << fen;
  for (int i = 0; i < count; ++i)
    if (movetest::MoveText(moves[i]) == text) return ScoreOf(moves[i]);
  ADD_FAILURE() << text << " is no reply in " << fen;
  return 0;
}

// Surrounded king without losses: a king reply that leaves the king as
// many flights as before is recommended by one. The flights are counted
// with the king lifted: in check from h8 the square a8 behind the king is
// no flight, so Ka7 (three flights) keeps the three of b8.
TEST(ReducedScorerRuleTests, SurroundedKingFlightsAreCountedWithTheKingLifted) {
  const char* fen = "1k5R/8/8/8/8/8/8/K7 b";
  const int surrounded = ReducedScoreOf(fen, 10, SH_ASSERTBLACKKINGSURROUNDED, "b8a7");
  const int withoutLosses = ReducedScoreOf(fen, 10, SH_ASSERTBLACKKINGSURROUNDED | SH_DONTLOSEANYFIGURES, "b8a7");
  EXPECT_EQ(withoutLosses - surrounded, -1);
  // Kc7 gains flights (five against three) and is recommended by two.
  EXPECT_EQ(ReducedScoreOf(fen, 10, SH_ASSERTBLACKKINGSURROUNDED | SH_DONTLOSEANYFIGURES, "b8c7") -
                ReducedScoreOf(fen, 10, SH_ASSERTBLACKKINGSURROUNDED, "b8c7"),
            -2);
}

// The single White queen's attackers are judged by the man that moves: a
// pawn promoting to a rook on the queen's rank is a pawn reply, which
// attacks no queen from the first rank, so the queen's square changes
// nothing in its score.
TEST(ReducedScorerRuleTests, APromotedRookIsNoRookReplyAgainstTheQueen) {
  const int onRank = ReducedScoreOf("7K/8/8/4k3/8/8/1p6/7Q b", 10, SH_DONTRECEDEBLACKKING, "b2b1r");
  const int offRank = ReducedScoreOf("7K/8/8/4k3/8/7Q/1p6/8 b", 10, SH_DONTRECEDEBLACKKING, "b2b1r");
  EXPECT_EQ(onRank, offRank);
}

}  // namespace
