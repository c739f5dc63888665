// The verification of a candidate key keeps White restricted and restores
// every Black reply. A stand-in filter keeps one White move where the
// generic node filters (nine plies left: the White node after the key and a
// reply of this mate in six), a stand-in scorer keeps one Black reply: the
// pass proves the key on one line only. The verification then searches
// every reply, with no scorer and no per-reply check, and White's moves at
// the filtered nodes are exactly the filter's. Where a reply needs a move
// the filter drops, the verification leaves the key "not known", the pass
// does not refute it, and the exact pass, which searches every move in the
// filter's order, finds it. The verification asks the scorer only for its
// order: it searches every reply in that order, whatever the scorer keeps.
//
// The mate in six (one key, Qg6; Kd7, Kd8 and Kf8 are Black's replies) and
// the moves that mate within five after each reply were found by the
// brute-force solve of the console tool: after Kd7 Kc4 or Kd4, after Kd8
// Qf7, Qh7 or Qg7, after Kf8 Qh7, Kc4 or Kd4; Kb2 mates after none.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "attached_problem.h"
#include "board/evasions.h"
#include "board/heuristics_entry_calls.h"
#include "board/heuristics_key.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "problem/run_options.h"
#include "problem/switched_heuristics.h"
#include "search/find_mate.h"
#include "search/root_key_verification.h"
#include "search/search_layer_hooks.h"
#include "search/solve_problem_root.h"

namespace {

using movetest::MoveText;
using movetest::ParseMove;
using movetest::TRootBoard;

constexpr const char* kMateInSix = "8/4k3/8/8/8/2K5/8/6Q1 w";
constexpr int kPlies = 11;
constexpr const char* kKey = "g1g6";
const std::set<std::string> kReplies = {"e7d7", "e7d8", "e7f8"};
// The White node after the key and a reply: the one the generic node filters.
constexpr int kFilteredPlies = kPlies - 2;
constexpr std::uint32_t kPassWord = SH_SKIPWORSTWHITEMOVES;
// A move that mates within five after each reply, and one that mates after none.
const std::map<std::string, std::string> kMating = {{"e7d7", "c3c4"}, {"e7d8", "g6g7"}, {"e7f8", "g6h7"}};
constexpr const char* kNoMateMove = "c3b2";
const std::map<std::string, std::string> kNoMates = {
    {"e7d7", kNoMateMove}, {"e7d8", kNoMateMove}, {"e7f8", kNoMateMove}};

// What the stand-ins saw.
struct TCall {
  bool m_bVerifying = false;
  std::uint32_t m_uWord = 0;  // the SH_ word the filter was shown
  std::string m_sReply;       // Black's move before the node
  std::string m_sKept;        // the one move kept ("" none)
  int m_iCandidates = 0;
};
struct TStandIns {
  // The move the filter keeps after each reply to the key; every other node
  // below the key keeps all its moves. With m_bMatesAfterScorersReply the
  // reply the scorer keeps gets its mating move instead.
  std::map<std::string, std::string> m_Kept;
  bool m_bMatesAfterScorersReply = false;
  std::string m_sScorersReply;
  // The order the scorer gave the replies to the key while verifying.
  std::vector<std::string> m_VerificationOrder;
  std::vector<TCall> m_Filtered;
  int m_iScored = 0;
  int m_iScoredWhileVerifying = 0;
  int m_iChecked = 0;
};
TStandIns* g_pStandIns = nullptr;

// The White node after the key and a reply.
bool IsAfterKey(const TChessboard* node) {
  return node->m_usPliesLeft == kFilteredPlies && node->m_pParent != nullptr &&
         MoveText(node->m_pParent->m_LastMove) == kKey;
}

TWhiteFilterResult KeepOneMove(TChessboard* node, int count, TMove* moves, bool) {
  TStandIns& s = *g_pStandIns;
  if (!IsAfterKey(node)) return {.m_iKept = count};
  TCall call{IsVerifyingKey(node), node->m_uiSpecialHeuristics, MoveText(node->m_LastMove), "", count};
  const std::map<std::string, std::string>& table =
      s.m_bMatesAfterScorersReply && call.m_sReply == s.m_sScorersReply ? kMating : s.m_Kept;
  const auto wanted = table.find(call.m_sReply);
  TMove* found = wanted == table.end() ? moves + count : std::find_if(moves, moves + count, [&](const TMove& m) {
    return MoveText(m) == wanted->second;
  });
  const int kept = found != moves + count ? 1 : 0;
  if (kept == 1) {
    std::swap(moves[0], *found);
    call.m_sKept = MoveText(moves[0]);
  }
  s.m_Filtered.push_back(call);
  return {.m_iKept = kept};
}

// Keeps the first legal reply, as a scorer that prunes the refused ones;
// while a key is verified it turns the order of the replies round.
TReplyScore KeepFirstReply(TChessboard* node, int count, TMove* replies) {
  ++g_pStandIns->m_iScored;
  const int legal = DropIllegalBlackMoves(node, replies, static_cast<std::uint8_t>(count));
  const bool afterKey = node->m_usPliesLeft == kPlies - 1 && MoveText(node->m_LastMove) == kKey;
  if (IsVerifyingKey(node)) {
    ++g_pStandIns->m_iScoredWhileVerifying;
    std::reverse(replies, replies + legal);
    if (afterKey)
      for (int i = 0; i < legal; ++i) g_pStandIns->m_VerificationOrder.push_back(MoveText(replies[i]));
  }
  if (legal > 0 && afterKey && !IsVerifyingKey(node)) g_pStandIns->m_sScorersReply = MoveText(replies[0]);
  return {TReplyVerdict::Kept, std::min(legal, 1)};
}

TReplyCheck CountCheck(TChessboard*, TMove*) {
  ++g_pStandIns->m_iChecked;
  return TReplyCheck::NoObjection;
}

THeuristicsEntry StandInEntry() {
  THeuristicsEntry entry = PassThroughHeuristicsEntry();
  entry.FilterWhiteCandidates = KeepOneMove;
  for (auto& forms : entry.ScoreBlackReplies)
    for (TScoreBlackReplies& score : forms) score = KeepFirstReply;
  entry.CheckReply[0] = entry.CheckReply[1] = CountCheck;
  return entry;
}

class RestrictedVerification : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Root.Set(kMateInSix, kPlies));
    UseSearchLayerHooks(m_Root.get());
    m_Root->m_pSearchContext->m_Hooks.m_pHeuristics = &m_Entry;
    g_pStandIns = &m_StandIns;
  }
  void TearDown() override { g_pStandIns = nullptr; }

  // The root as a pass leaves it: its SH_ word and search mode.
  void Pass(std::uint32_t word, std::uint8_t mode) {
    m_Root->m_uiSpecialHeuristics = word;
    m_Root->m_iHeuristicsKey = ComputeHeuristicsKey(m_Root.get());
    m_Root->m_ucSearchMode = mode;
  }
  // The Black half after the key, as the root's analysis searches it.
  TNodeResult SearchKey() {
    TChessboard* child = ChildSlotOf(m_Root.get());
    *child = *m_Root.get();
    child->m_pParent = m_Root.get();
    TMove made = ParseMove(kKey);
    EXPECT_NE(MakeWhiteMove(child, made), MAKE_MOVE_REFUSED);
    return FindMateBlackToMove<0, false>(child);
  }
  std::vector<TCall> Calls(bool verifying) const {
    std::vector<TCall> calls;
    for (const TCall& c : m_StandIns.m_Filtered)
      if (c.m_bVerifying == verifying) calls.push_back(c);
    return calls;
  }

  TRootBoard m_Root;
  THeuristicsEntry m_Entry = StandInEntry();
  TStandIns m_StandIns;
};

TEST_F(RestrictedVerification, TheCandidateKeyIsVerifiedWithEveryReplyAndTheFiltersMoves) {
  m_StandIns.m_Kept = kMating;
  Pass(kPassWord, 1);
  // The pass proves the key on the one reply the scorer keeps.
  EXPECT_EQ(SearchKey(), TNodeResult::Mate);
  EXPECT_GT(m_StandIns.m_iScored, 0);
  std::set<std::string> passReplies;
  for (const TCall& c : Calls(false)) passReplies.insert(c.m_sReply);
  EXPECT_EQ(passReplies.size(), 1u);

  m_StandIns.m_Filtered.clear();
  const int checkedBefore = m_StandIns.m_iChecked;
  EXPECT_EQ(VerifyRootKey<false>(*m_Root.get(), ParseMove(kKey)), TKeyCheck::Confirmed);
  // Every reply searched, in the scorer's order though it kept one, and no check.
  EXPECT_GT(m_StandIns.m_iScoredWhileVerifying, 0);
  EXPECT_EQ(m_StandIns.m_iChecked, checkedBefore);
  const std::vector<TCall> calls = Calls(true);
  EXPECT_TRUE(Calls(false).empty());
  std::vector<std::string> searched;
  for (const TCall& c : calls) searched.push_back(c.m_sReply);
  EXPECT_EQ(searched, m_StandIns.m_VerificationOrder);
  std::set<std::string> replies;
  for (const TCall& c : calls) {
    replies.insert(c.m_sReply);
    // The filter saw the pass's word on a board that carries none, and its
    // one move is the move the verification searched.
    EXPECT_EQ(c.m_uWord, kPassWord) << c.m_sReply;
    EXPECT_EQ(c.m_sKept, m_StandIns.m_Kept.at(c.m_sReply)) << c.m_sReply;
    EXPECT_GT(c.m_iCandidates, 1) << c.m_sReply;
  }
  EXPECT_EQ(replies, kReplies);
  // The board keeps its heuristics.
  EXPECT_EQ(m_Root->m_uiSpecialHeuristics, kPassWord);
}

TEST_F(RestrictedVerification, AKeyThatNeedsADroppedMoveIsNotKnownAndTheExactPassFindsIt) {
  // After the reply the scorer keeps the filter keeps a mating move, after
  // the others one that mates after none.
  Pass(kPassWord, 1);
  m_StandIns.m_Kept = kNoMates;
  m_StandIns.m_bMatesAfterScorersReply = true;
  EXPECT_EQ(SearchKey(), TNodeResult::Mate) << "the pass proves the candidate";
  EXPECT_EQ(kReplies.count(m_StandIns.m_sScorersReply), 1u);

  // Restricted to the filter's moves the verification finds no mate: the
  // move is not known, not refuted.
  m_StandIns.m_Filtered.clear();
  EXPECT_EQ(VerifyRootKey<false>(*m_Root.get(), ParseMove(kKey)), TKeyCheck::Open);
  std::set<std::string> dropped;
  for (const TCall& c : Calls(true))
    if (c.m_sKept == kNoMateMove) dropped.insert(c.m_sReply);
  // The first reply the filter's move does not answer ends the search.
  EXPECT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped.count(m_StandIns.m_sScorersReply), 0u);

  // The exact pass keeps every candidate in the filter's order: mate.
  m_StandIns.m_Filtered.clear();
  Pass(0, 2);
  EXPECT_EQ(SearchKey(), TNodeResult::Mate);
  EXPECT_FALSE(Calls(false).empty());
}

// The same through the root's passes: the pass under heuristics leaves the
// key open (a refuted move would be decided and never searched again), the
// exact pass finds it, and the solve reports it.
TEST_F(RestrictedVerification, TheRootsPassesFindTheKeyTheRestrictedVerificationLeftOpen) {
  m_StandIns.m_Kept = kNoMates;
  m_StandIns.m_bMatesAfterScorersReply = true;
  TChessProblem problem;
  problem.m_nModeBits = MODE_ALL_SOLUTIONS;
  m_Root->m_pProblem = &problem;
  AttachSolveControl(m_Root.get(), &problem);
  SwitchOnSpecialHeuristics(&problem, kPassWord);
  GetTemporaryRegister(&problem);
  Pass(kPassWord, 1);
  TMoveList found;
  found.m_bUnique = 1;
  StartFreshSolve(m_Root.get());
  const std::int8_t result = SolveProblemRoot(m_Root.get(), kPlies, &found, false, false, true, false, true, 1);
  AttachSolveControl(m_Root.get(), nullptr);
  m_Root->m_pProblem = nullptr;
  EXPECT_EQ(result, ROOT_KEY_FOUND);
  ASSERT_EQ(found.Size(), 1u);
  EXPECT_EQ(MoveText(found.m_vMoves[0]), kKey);
  // The key's verification kept the filter's moves, and the exact pass
  // filtered without dropping.
  bool verified = false, exact = false;
  for (const TCall& c : m_StandIns.m_Filtered) {
    verified |= c.m_bVerifying && c.m_uWord == kPassWord && c.m_sKept == kNoMateMove;
    exact |= !c.m_bVerifying && c.m_uWord == 0;
  }
  EXPECT_TRUE(verified);
  EXPECT_TRUE(exact);
}

}  // namespace
