// The depth-setting quicker-mate probe: its depth rules on hand-made
// positions, and its answers against the minimax reference.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "board/special_heuristic_bits.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "reference_check.h"
#include "search/quicker_mate_depth.h"
#include "search/quicker_mate_probes.h"

namespace {

using movetest::PlayByHand;
using movetest::TRootBoard;

struct TDepthCase {
  const char* name;
  const char* fen;
  int plies;
  int rootPlies;
  std::uint32_t heuristics;
  std::uint16_t nodeFlags;
  bool outermost;
  std::uint16_t expected;
};

// For positions where the probe must not be declined. The flag starts as true, so a depth function
// that leaves it untouched fails here instead of passing by luck.
std::uint16_t Depth(TChessboard* b, bool outermost) {
  bool decline = true;
  const std::uint16_t d = QuickerMateDepth(b, outermost, &decline);
  EXPECT_FALSE(decline);
  return d;
}

TEST(QuickerMateDepth, RulesOnTheBoardAlone) {
  constexpr const char* kQueen = "7k/8/8/8/8/8/8/K2Q4 w";
  // Most rows differ from a neighbour in one input, so a changed result points at one rule. The
  // one-colour rows are not a plain halving: 13 becomes 7 and 11 becomes 6, but 9 becomes 7 again.
  const TDepthCase cases[] = {
      {"default, 5 plies", kQueen, 5, 5, 0, 0, true, 4},
      {"no heuristics caps at 11", kQueen, 31, 31, 0, 0, true, 11},
      {"fenced king keeps 13", kQueen, 31, 31, SH_KEEPKINGONTHEEDGE, 0, true, 13},
      {"parallel-threshold flag caps", kQueen, 31, 31, SH_KEEPKINGONTHEEDGE, NF_PARALLEL_THRESHOLD, true, 11},
      {"zugzwang alone", kQueen, 31, 31, SH_ZUGZWANG, 0, true, 11},
      {"one colour from 13", kQueen, 31, 31, SH_ONECOLORPLAYPOSSIBLE | SH_KEEPKINGONTHEEDGE, 0, true, 7},
      {"one colour from 11", kQueen, 31, 31, SH_ONECOLORPLAYPOSSIBLE | SH_KEEPKINGONTHEEDGE, NF_PARALLEL_THRESHOLD,
       true, 6},
      {"one colour from 9", kQueen, 10, 10, SH_ONECOLORPLAYPOSSIBLE | SH_KEEPKINGONTHEEDGE, 0, true, 7},
      {"far lone queen deep in the line", kQueen, 25, 31, SH_SWEEPINGWHITEROOK, 0, false, 11},
      {"sweeping rook, outermost, near the horizon", kQueen, 17, 17, SH_SWEEPINGWHITEROOK, 0, true, 11},
      {"sweeping rook far from the horizon", kQueen, 31, 31, SH_SWEEPINGWHITEROOK, 0, true, 13},
      {"three queens, few men", "7k/8/8/8/8/8/8/KQQQ4 w", 31, 31, SH_KEEPKINGONTHEEDGE, 0, true, 9},
      {"no plies", kQueen, 0, 0, SH_KEEPKINGONTHEEDGE, 0, true, 13},
  };
  for (const TDepthCase& c : cases) {
    TRootBoard b(c.fen, c.plies);
    ASSERT_TRUE(b.IsSetUp()) << c.name;
    b->m_usPliesLeft = static_cast<std::uint16_t>(c.plies);
    // Root plies and plies left differ only in the far-queen row, where 25 of 31 puts the board
    // six plies below its root.
    b->m_usRootPlies = static_cast<std::uint16_t>(c.rootPlies);
    b->m_uiSpecialHeuristics = c.heuristics;
    // The whole flag word is replaced, so nothing the set-up put there can influence a row.
    b->m_usNodeFlags = c.nodeFlags;
    EXPECT_EQ(Depth(b.get(), c.outermost), c.expected) << c.name;
  }
}

TEST(QuickerMateDepth, ProblemSettingAndEvaluationBound) {
  TRootBoard b("7k/8/8/8/8/8/8/K2Q4 w", 31);
  TChessProblem problem;
  b->m_pProblem = &problem;
  b->m_uiSpecialHeuristics = SH_KEEPKINGONTHEEDGE;
  // With 31 plies and a fenced king the rules alone give 13. The settings 7 and 15 lie on both
  // sides of that, which shows that the problem's value replaces the rule's depth and is not just
  // an upper bound.
  problem.m_shQuickerMateDepth = 7;
  EXPECT_EQ(Depth(b.get(), true), 7);
  problem.m_shQuickerMateDepth = 15;
  EXPECT_EQ(Depth(b.get(), true), 15);
  // A setting of -1 hands the choice back to the rules, so the bound below is tested against their
  // 13.
  problem.m_shQuickerMateDepth = -1;
  // The one-move evaluation bounds the depth while the root's mark holds.
  b->m_pSearchContext->m_State->m_HeuristicLine.m_EvaluationProbes.m_usEvaluationProbeDepth = 5;
  ASSERT_TRUE(b->m_usStateFlags & SF_ROOT_UNFILTERED);
  EXPECT_EQ(Depth(b.get(), true), 5);
  // With the mark gone the stored 5 is ignored and the depth returns to 13.
  b->m_usStateFlags &= ~SF_ROOT_UNFILTERED;
  EXPECT_EQ(Depth(b.get(), true), 13);
  // The problem is declared after the board and so destroyed before it; the board must not keep a
  // pointer to it.
  b->m_pProblem = nullptr;
}

// Under the zugzwang heuristic, the reply just after the root move that the
// root-move map lists for that move declines the probe; another reply of
// the same line does not.
TEST(QuickerMateDepth, DeclinesAtAnIndicatedReplyOfTheRoot) {
  TChessProblem problem;
  problem.m_pRootMoves = std::make_unique<TRootMoveMap>();
  TRootMoveEntry& entry = (*problem.m_pRootMoves)[MoveKey(movetest::ParseMove("e2e4"))];
  // The entry lists the square a reply starts from, not a whole move: d7d5 leaves d7 and matches,
  // a8b8 does not.
  entry.m_Data.m_ucSquares[entry.m_Data.m_ucCount++] = static_cast<std::uint8_t>(movetest::Sq("d7"));
  TRootBoard root("k7/3p4/8/8/8/8/4P3/K7 w", 7);
  ASSERT_TRUE(root.IsSetUp());
  root->m_pProblem = &problem;
  TChessboard* afterKey = PlayByHand(root.get(), "e2e4");
  struct TCase {
    const char* reply;
    bool declined;
  };
  for (const TCase& c : {TCase{"d7d5", true}, TCase{"a8b8", false}}) {
    TChessboard* b = PlayByHand(afterKey, c.reply);
    // The rule concerns the reply right after the root move: 7 plies at the root leave 5 here, two
    // fewer.
    ASSERT_EQ(b->m_usPliesLeft + 2, b->m_usRootPlies);
    b->m_uiSpecialHeuristics = SH_ZUGZWANG;
    b->m_usStateFlags |= SF_ROOT_UNFILTERED;
    // Starts as the opposite of the expected answer, so both outcomes have to be written by the
    // call.
    bool decline = !c.declined;
    const std::uint16_t depth = QuickerMateDepth(b, true, &decline);
    EXPECT_EQ(decline, c.declined) << c.reply;
    if (c.declined) {
      EXPECT_EQ(depth, 0) << c.reply;
    }
  }
  root->m_pProblem = nullptr;
}

// Six plies more when White has just taken the Black queen and fights on
// with two or three pieces against a fenced king; never beyond the plies.
TEST(QuickerMateDepth, ExtensionAfterAQueenCapture) {
  // An evaluation of 0xFFFF sets no effective bound, which leaves the first row its 13 to extend.
  struct TCase {
    int plies;
    std::uint16_t evaluation;
    std::uint16_t nodeFlags;
    std::uint16_t expected;
  };
  const TCase cases[] = {
      {25, 0xFFFF, 0, 19},                     // 13 + 6
      {9, 5, 0, 9},                            // 5 + 6 = 11, lowered to 9
      {19, 0xFFFF, NF_PARALLEL_THRESHOLD, 11}  // 20 < 22: no extension
  };
  for (const TCase& c : cases) {
    // Two plies are added because the capture and the king's reply are played before the depth is
    // asked for.
    TRootBoard root("3q3k/8/8/8/8/8/R7/1K1Q4 w", c.plies + 2);
    ASSERT_TRUE(root.IsSetUp());
    root->m_uiSpecialHeuristics = SH_KEEPKINGONTHEEDGE;
    root->m_usNodeFlags = c.nodeFlags;
    root->m_pSearchContext->m_State->m_HeuristicLine.m_EvaluationProbes.m_usEvaluationProbeDepth = c.evaluation;
    TChessboard* afterCapture = PlayByHand(root.get(), "d1d8");
    TChessboard* b = PlayByHand(afterCapture, "h8h7");
    // Without this mark the evaluation bound of the second row would not count, and its 5 + 6
    // would not be tested.
    b->m_usStateFlags |= SF_ROOT_UNFILTERED;
    ASSERT_EQ(b->m_usPliesLeft, c.plies);
    EXPECT_EQ(Depth(b, true), c.expected) << c.plies;
  }
  // The same capture with the Black queen still on the board elsewhere: no
  // extension.
  TRootBoard root("q2q3k/8/8/8/8/8/R7/1K1Q4 w", 27);
  // The 27 plies leave 25 after the two moves, as in the first row above, where the extended depth
  // was 19.
  root->m_uiSpecialHeuristics = SH_KEEPKINGONTHEEDGE;
  TChessboard* b = PlayByHand(PlayByHand(root.get(), "d1d8"), "h8h7");
  EXPECT_EQ(Depth(b, true), 13);
}

TEST(QuickerMateDepth, ExtensionAfterAQueenPromotion) {
  TRootBoard root("8/1P4P1/8/8/7k/8/8/K7 w", 33);
  ASSERT_TRUE(root.IsSetUp());
  root->m_uiSpecialHeuristics = SH_KEEPKINGONTHEEDGE;
  // The flag lowers the fenced king's 13 to 11, so the 13 expected below can only come from the
  // extension. It is set on the root and has to reach the board two moves later; the 11 at the end
  // of the test shows that it does.
  root->m_usNodeFlags = NF_PARALLEL_THRESHOLD;
  TChessboard* b = PlayByHand(PlayByHand(root.get(), "b7b8q"), "h4h5");
  EXPECT_EQ(Depth(b, true), 13);
  // Without another pawn on the seventh rank the depth stays.
  TRootBoard root2("8/1P6/8/8/7k/8/6P1/K7 w", 33);
  root2->m_uiSpecialHeuristics = SH_KEEPKINGONTHEEDGE;
  root2->m_usNodeFlags = NF_PARALLEL_THRESHOLD;
  EXPECT_EQ(Depth(PlayByHand(PlayByHand(root2.get(), "b7b8q"), "h4h5"), true), 11);
}

TEST(LookForQuickerMateWithDepthSetting, DeclinesUnderTheIterativeShortMateSearch) {
  TRootBoard b("7k/8/6K1/8/8/8/8/1Q6 w", 5);
  auto& st = b->m_pSearchContext->m_State.m_Plain;
  b->m_ucSearchMode = 2;
  EXPECT_TRUE(LookForQuickerMateWithDepthSetting(b.get()));  // Qa8#
  // Position, plies and mode stay as in the successful call before, so the refusal comes from this
  // counter alone.
  st.m_Counters.m_ucShortMateNesting = 1;
  EXPECT_FALSE(LookForQuickerMateWithDepthSetting(b.get()));
  // A declined call must leave the nesting count balanced, or later probes on this context would
  // start as if nested.
  EXPECT_EQ(st.m_Counters.m_ucQuickerMateNesting, 0);
  st.m_Counters.m_ucShortMateNesting = 0;
}

// Without heuristics the probe runs at min(plies, plies - 1) rounded down to
// an odd limit, and the further tests never reach these depths: the answer
// is the reference's for that limit.
bool ProbeWithoutHeuristics(TChessboard* b) {
  // The mode is put back afterwards because the board belongs to the caller.
  const std::uint8_t mode = b->m_ucSearchMode;
  b->m_ucSearchMode = 2;
  const bool found = LookForQuickerMateWithDepthSetting(b);
  b->m_ucSearchMode = mode;
  EXPECT_EQ(b->m_pSearchContext->m_State->m_Counters.m_ucQuickerMateNesting, 0);
  return found;
}

bool ReferenceWithinOneLess(TChessboard* b) {
  // For 5 plies the probe takes min(5, 4) = 4 and rounds down to 3, which is 5 - 2. This shortcut
  // holds for odd plies only, and the run below uses just 3, 5 and 7. Below 3 plies no limit is
  // left and the answer is false.
  const int limit = b->m_usPliesLeft - 2;
  return limit >= 1 && materef::WhiteMatesWithin(b, limit);
}

TEST(LookForQuickerMateWithDepthSetting, AgreesWithTheReference) {
  const int mates = refcheck::Run({ProbeWithoutHeuristics, ReferenceWithinOneLess, {3, 5, 7}, 240, 1303, {}});
  // Agreement on positions without a mate would prove little, so more than a quarter of the scaled
  // count must be mates: over 60 at a scale of 1.
  EXPECT_GT(mates, 240 / refcheck::kScale / 4);
}

// The fixed-cap probes settle exactly the mates within their caps.
template <std::uint16_t Cap>
bool CapProbe(TChessboard* b) {
  const std::uint8_t mode = b->m_ucSearchMode;
  b->m_ucSearchMode = 2;
  const bool found = LookForQuickerMate<Cap>(b);
  b->m_ucSearchMode = mode;
  return found;
}

template <int Cap>
bool ReferenceWithinCap(TChessboard* b) {
  // With 7 plies left and a cap of 3 the reference is asked for 3; with fewer plies than the cap,
  // the plies are the limit.
  return materef::WhiteMatesWithin(b, b->m_usPliesLeft < Cap ? b->m_usPliesLeft : Cap);
}

TEST(LookForQuickerMate, SettlesTheMatesWithinItsCap) {
  // Each run pairs a probe with the reference of the same cap and includes plies above it, where
  // longer mates must be left unsettled. At least one mate has to turn up, so that a run cannot
  // pass on refusals alone.
  EXPECT_GT((refcheck::Run({CapProbe<1>, ReferenceWithinCap<1>, {1, 3, 5}, 200, 91, {}})), 0);
  EXPECT_GT((refcheck::Run({CapProbe<3>, ReferenceWithinCap<3>, {3, 5, 7}, 200, 92, {}})), 0);
  EXPECT_GT((refcheck::Run({CapProbe<5>, ReferenceWithinCap<5>, {5, 7, 5}, 120, 93, matepos::kLightMaterial})), 0);
}

}  // namespace
