// The Black-reply scorers (the full one and the reduced one) as their
// callers rely on them: with the SH word 0 they only order (every legal
// reply kept, nothing decided, the node untouched); under special
// heuristics they drop replies only at the end of the list and hand the
// node's SH word and key back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "board/move_generators.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/heuristics_entry_table.h"
#include "heuristics/scorer/reply_loop_head.h"
#include "heuristics/scorer/reply_scorer.h"
#include "heuristics/scorer/scorer_inputs.h"
#include "move_test_helpers.h"
#include "random_positions.h"
#include "scorer_test_helpers.h"
#include "working_directory.h"

namespace {

using movetest::TRootBoard;
using scorertest::CallScorer;
using scorertest::LegalReplies;
using scorertest::PseudoLegalReplies;
using scorertest::TInstance;

// The flags are, in order, forced mate, logging, defence and reduced, as the entry test below
// fills them. Defence appears only without forced mate and without reduced, so the ten rows are
// the five scorer forms, each with and without the log.
constexpr TInstance kInstances[] = {{false, false},
                                    {false, true},
                                    {true, false},
                                    {true, true},
                                    {false, false, true},
                                    {false, true, true},
                                    {false, false, false, true},
                                    {false, true, false, true},
                                    {true, false, false, true},
                                    {true, true, false, true}};

using TMoveKey = std::tuple<int, int, int>;

// Sorting makes two lists equal when they hold the same moves in whatever order, and a repeated
// move still counts twice. Scores and the m_ucExtra mark are left out on purpose, since the scorer
// changes them. The promotion is read through PromotionKind() because the raw byte can also carry
// marks.
std::vector<TMoveKey> Keys(const TMove* moves, int count) {
  std::vector<TMoveKey> keys;
  for (int i = 0; i < count; ++i) keys.emplace_back(moves[i].m_ucFrom, moves[i].m_ucTo, moves[i].PromotionKind());
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Compares raw bytes, so a changed counter, flag, SH word or key shows up as well as a moved man.
// One of the two boards should be a plain copy of the other.
bool SameBoard(const TChessboard& a, const TChessboard& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Random positions with Black to move, deep enough for every rule to run.
struct TNode {
  TRootBoard root;
  // Printed with each failure, so that a random position can be set up again.
  std::string fen;
};

// Puts a new random position of 2 to 18 men into the node. The ply count should be even, as Black
// is to move in these tests.
void NextNode(TRandomPositions& positions, TNode& node, int plies) {
  TRandomPositionOptions options;
  options.minMen = 2;
  options.maxMen = 18;
  node.fen = positions.Next(*node.root.get(), false, options);
  // Both counts get the same value, which makes the node a root with no plies played yet.
  node.root->m_usPliesLeft = node.root->m_usRootPlies = static_cast<std::uint16_t>(plies);
}

// The logging instances write the moves log into the working directory:
// each test runs in a folder of its own.
class ReplyScorerSoundnessTests : public ::testing::Test {
 private:
  TScopedWorkingDirectory m_Directory;
};

// Runs all ten instances over 120 positions. With no special heuristics the scorer may only sort,
// so the verdict, the count, the set of moves and the board's bytes must all come through
// unchanged.
TEST_F(ReplyScorerSoundnessTests, WithoutSpecialHeuristicsEveryLegalReplyIsKeptInSomeOrder) {
  TRandomPositions positions(4402);
  for (int i = 0; i < 120; ++i) {
    // Gives 2, 4 and so on up to 24, then starts again, so each depth is met ten times in 120
    // rounds.
    const int plies = 2 * (1 + i % 12);
    TNode node;
    NextNode(positions, node, plies);
    TMove legal[MAX_MOVES];
    const int count = LegalReplies(node.root.get(), legal);
    for (const TInstance instance : kInstances) {
      TMove moves[MAX_MOVES];
      // The scorer sorts in place, so each instance gets a fresh copy and the legal list stays as
      // the reference.
      std::copy(legal, legal + count, moves);
      const TChessboard before = *node.root.get();
      const TScorerResult result = CallScorer(instance, *node.root.get(), count, moves);
      ASSERT_EQ(result.m_Verdict, TScorerVerdict::Kept) << node.fen << " plies " << plies;
      EXPECT_EQ(result.m_ucKept, count) << node.fen << " plies " << plies;
      EXPECT_EQ(Keys(moves, count), Keys(legal, count)) << node.fen;
      EXPECT_TRUE(SameBoard(before, *node.root.get())) << node.fen;
    }
  }
}

// The search hands the scorer pseudo-legal lists: the replies make-move
// refuses are the only ones dropped, and they come last.
TEST_F(ReplyScorerSoundnessTests, WithoutSpecialHeuristicsOnlyIllegalRepliesAreDropped) {
  TRandomPositions positions(4403);
  for (int i = 0; i < 120; ++i) {
    const int plies = 2 * (1 + i % 12);
    TNode node;
    NextNode(positions, node, plies);
    TMove pseudo[MAX_MOVES], legal[MAX_MOVES];
    const int count = PseudoLegalReplies(node.root.get(), pseudo);
    const int legalCount = LegalReplies(node.root.get(), legal);
    TMove moves[MAX_MOVES];
    std::copy(pseudo, pseudo + count, moves);
    const TScorerResult result = CallScorer({false, false}, *node.root.get(), count, moves);
    ASSERT_EQ(result.m_Verdict, TScorerVerdict::Kept) << node.fen;
    // This stops the test on a mismatch, because legalCount is used below as the border between
    // kept and dropped replies.
    ASSERT_EQ(result.m_ucKept, legalCount) << node.fen;
    // The front part must hold exactly the legal replies; the next comparison takes the whole list
    // and shows that the refused ones were moved to the back and not overwritten.
    EXPECT_EQ(Keys(moves, legalCount), Keys(legal, legalCount)) << node.fen;
    EXPECT_EQ(Keys(moves, count), Keys(pseudo, count)) << node.fen;
    for (int k = legalCount; k < count; ++k) EXPECT_EQ(moves[k].m_ucExtra, PRUNED_REPLY) << node.fen;
  }
}

using scorertest::TShWord;

// Apart from the first, each word joins several bits, so that blocks are also tried together. The
// name is only printed with failures.
constexpr TShWord kShWords[] = {
    {SH_FINDFORCEDMATE, "forced mate"},
    {SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE, "forced mate with the edge"},
    {SH_KEEPKINGONTHEEDGE | SH_DONTLOSEANYFIGURES, "edge and figures"},
    {SH_AREKINGSNEAR | SH_SAVEQUEENROOK | SH_DONTLETPROMOTEDQUEENMOVE, "kings near, queen and rook"},
    {SH_DONTRECEDEBLACKKING | SH_CAPTUREKNIGHT | SH_SWEEPINGWHITEROOK, "recede, knight, rook"},
};

// Here replies may be dropped and the node may be decided, so neither the count nor the verdict is
// fixed. What must hold is the shape of the list: kept replies in front, dropped ones behind, none
// lost.
TEST_F(ReplyScorerSoundnessTests, UnderSpecialHeuristicsDroppedRepliesAreLastAndTheWordComesBack) {
  TRandomPositions positions(4404);
  for (int i = 0; i < 100; ++i) {
    const int plies = 2 * (1 + i % 12);
    TNode node;
    NextNode(positions, node, plies);
    TMove legal[MAX_MOVES];
    const int count = LegalReplies(node.root.get(), legal);
    for (const TShWord& word : kShWords)
      for (const TInstance instance : kInstances) {
        node.root->m_uiSpecialHeuristics = word.bits;
        // Word and key are written before the snapshot is taken, so a scorer that changed either
        // one and did not put it back would fail the comparison of the boards.
        node.root->m_iHeuristicsKey = 0x1234567;
        TMove moves[MAX_MOVES];
        std::copy(legal, legal + count, moves);
        const TChessboard before = *node.root.get();
        const TScorerResult result = CallScorer(instance, *node.root.get(), count, moves);
        EXPECT_TRUE(SameBoard(before, *node.root.get())) << word.name << ' ' << node.fen;
        // Any other verdict settles the node and its list is not looked at. The board is compared
        // before this line, since it has to be intact in that case too.
        if (result.m_Verdict != TScorerVerdict::Kept) continue;
        // The reduced scorer's deciding reply: copied over the first entry.
        if (instance.reduced && result.m_ucKept == 1 && Keys(moves, count) != Keys(legal, count)) continue;
        ASSERT_LE(result.m_ucKept, count) << word.name << ' ' << node.fen;
        EXPECT_EQ(Keys(moves, count), Keys(legal, count)) << word.name << ' ' << node.fen;
        // The mark and the position must agree in both directions. With 5 replies and 3 kept,
        // entries 0 to 2 must be unmarked and entries 3 and 4 marked.
        for (int k = 0; k < count; ++k)
          EXPECT_EQ(moves[k].m_ucExtra == PRUNED_REPLY, k >= result.m_ucKept) << word.name << ' ' << node.fen;
      }
  }
}

// The entry's full forms are the scorer's instances, its code read as the
// entry reads it (a reply deciding the node: that reply alone is kept).
TEST_F(ReplyScorerSoundnessTests, TheEntryHoldsTheScorer) {
  // Calls each form twice on the same node, once directly and once through the entry's table, and
  // expects the same answer. Even rounds run without special heuristics and odd ones with two edge
  // and figure rules, so both kinds of result pass through the table.
  constexpr TReplyScorerForm kForms[] = {TReplyScorerForm::Full, TReplyScorerForm::FullForcedMate,
                                         TReplyScorerForm::FullDefence, TReplyScorerForm::Reduced,
                                         TReplyScorerForm::ReducedForcedMate};
  const THeuristicsEntry& entry = HeuristicsLayerEntry();
  TRandomPositions positions(4405);
  for (int i = 0; i < 60; ++i) {
    TNode node;
    NextNode(positions, node, 2 * (2 + i % 10));
    node.root->m_uiSpecialHeuristics = i % 2 == 0 ? 0u : SH_KEEPKINGONTHEEDGE | SH_DONTLOSEANYFIGURES;
    TMove legal[MAX_MOVES];
    const int count = LegalReplies(node.root.get(), legal);
    for (const TReplyScorerForm form : kForms)
      for (const bool log : {false, true}) {
        const bool reduced = form == TReplyScorerForm::Reduced || form == TReplyScorerForm::ReducedForcedMate;
        // Translates the form into the four flags of an instance. The enum's value also picks the
        // table row below, so a new or reordered form has to be matched both here and in the
        // table.
        const TInstance instance{
            form == TReplyScorerForm::FullForcedMate || form == TReplyScorerForm::ReducedForcedMate, log,
            form == TReplyScorerForm::FullDefence, reduced};
        TMove direct[MAX_MOVES], viaEntry[MAX_MOVES];
        std::copy(legal, legal + count, direct);
        std::copy(legal, legal + count, viaEntry);
        // The direct call comes first on the same board, so the comparison relies on the scorer
        // leaving the node as it found it, which the tests above check.
        const TScorerResult expected = CallScorer(instance, *node.root.get(), count, direct);
        const TReplyScore got =
            entry.ScoreBlackReplies[static_cast<int>(form)][log ? 1 : 0](node.root.get(), count, viaEntry);
        // The direct result is turned into the scorer's code and read back as the entry's type, so
        // both sides are compared in the same terms.
        const TReplyScore want = ReplyScoreOfCode(ScorerCode(expected));
        ASSERT_EQ(got.m_Verdict, want.m_Verdict) << node.fen;
        if (got.m_Verdict != TReplyVerdict::Kept) continue;
        EXPECT_EQ(got.m_iKept, want.m_iKept) << node.fen;
        // Without special heuristics no legal reply may be dropped, so agreement between the two
        // calls is not enough: the number itself must be the full count.
        if (node.root->m_uiSpecialHeuristics == 0) {
          EXPECT_EQ(got.m_iKept, count) << node.fen;
        }
        // Unlike Keys, the texts are compared in list order, so the two calls must also sort the
        // replies alike.
        EXPECT_EQ(movetest::Texts(viaEntry, count), movetest::Texts(direct, count)) << node.fen;
      }
  }
}

// Black is stalemated here and the list is empty. The scorer reports Kept with a count of 0 and
// does not judge the position, so a caller has to tell mate from stalemate itself.
TEST(ReplyScorerFrameTests, NoRepliesKeepNone) {
  TRootBoard root("7k/8/6QK/8/8/8/8/8 b", 8);
  // One unused element, because a C++ array cannot have length zero; the count passed below is 0.
  TMove moves[1];
  for (const TInstance instance : kInstances) {
    root->m_uiSpecialHeuristics = SH_FINDFORCEDMATE;
    const TScorerResult result = CallScorer(instance, *root.get(), 0, moves);
    EXPECT_EQ(result.m_Verdict, TScorerVerdict::Kept);
    EXPECT_EQ(result.m_ucKept, 0);
  }
}

// The scorer search flag and the outermost board are thread state shared by nested calls. A first
// call must drop the flag again at its end, while a call made inside another must leave both to
// the outer one.
TEST(ReplyScorerFrameTests, ACallLeavesTheThreadAsItFoundIt) {
  TRootBoard root("r3k3/8/8/8/8/8/4Q3/4K3 b", 10);
  TMove moves[MAX_MOVES];
  const int count = LegalReplies(root.get(), moves);
  TSearchStatePlain& st = StateOf(root.get());
  st.m_Thread.m_bInScorerSearch = false;
  CallScorer({false, false}, *root.get(), count, moves);
  EXPECT_FALSE(st.m_Thread.m_bInScorerSearch);
  // A nested call keeps the outermost call's board.
  TChessboard outer = *root.get();
  // Sets the state by hand as if an outer call on another board were running. The inner call gets
  // the root, so the pointer check below would notice if it had put its own board there.
  st.m_Thread.m_bInScorerSearch = true;
  scorer_inputs::OutermostScorerBoard(st) = &outer;
  CallScorer({false, false}, *root.get(), count, moves);
  EXPECT_TRUE(st.m_Thread.m_bInScorerSearch);
  EXPECT_EQ(scorer_inputs::OutermostScorerBoard(st), &outer);
  // No real outer call exists to lower the flag, so the test does it.
  st.m_Thread.m_bInScorerSearch = false;
}

}  // namespace
