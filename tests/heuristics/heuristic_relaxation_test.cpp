#include "heuristics/relaxation/heuristic_relaxation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/heuristics_layer_hooks.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "recording_host.h"
#include "search/relaxation.h"
#include "working_directory.h"

namespace {

using movetest::TRootBoard;

// The relaxation's clock in these tests: it shows what the test sets.
std::uint64_t g_FakeNow = 0;
std::uint64_t FakeNow() { return g_FakeNow; }

constexpr std::uint64_t kRootStart = 50000;

// A board of a problem whose clock the test drives, White to move.
class Relaxation : public ::testing::Test {
 protected:
  void SetUp() override {
    g_FakeNow = kRootStart;
    m_Problem.m_pSolveState->m_RelaxationClock.m_pfnNow = FakeNow;
    m_Problem.m_pSolveState->m_RelaxationClock.MarkSolveStart();
    m_Problem.m_pHost = &m_Host;
    Use("4k3/8/8/8/8/8/8/R3K3 w");
  }
  void TearDown() override { AttachSolveControl(m_Board.get(), nullptr); }

  // Sets the position up afresh, with a fresh relaxation state.
  void Use(const char* fen, int plies = 9) {
    ASSERT_TRUE(m_Board.Set(fen, plies)) << fen;
    m_Board->m_pProblem = &m_Problem;
    AttachSolveControl(m_Board.get(), &m_Problem);
    UseHeuristicsLayerHooks(m_Board.get());
    TSearchStatePlain& st = State();
    WritableHeuristicSettings(st).m_ucRelaxCount = 0;
    WritableHeuristicSettings(st).m_bLetRelaxHeuristics = true;
    WritableHeuristicSettings(st).m_bDontLetKingMoveStrict = false;
    WritableHeuristicSettings(st).m_bDontLetKingMoveAllowExceptions = false;
    WritableHeuristicSettings(st).m_bAssertSurroundedStrict = false;
    WritableHeuristicSettings(st).m_bExtEdgeStrict = false;
    st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount = 0;
    WritableForcedMateSettings(st).m_cForcedMateWithOtherHeuristics = 0;
    WritableForcedMateSettings(st).m_bForcedMateCycleTwice = false;
    WritableForcedMateSettings(st).m_bForcedMateInitialEdgePass = false;
    Params() = THeuristicParameters{};
  }
  void SetWord(std::uint32_t word) {
    m_Board->m_uiSpecialHeuristics = word;
    m_Board->m_iHeuristicsKey = ComputeHeuristicsKey(m_Board.get());
  }
  void SetForcedMate(std::int8_t start, std::int8_t level, std::uint8_t budget) {
    Params().m_cForcedMateStartLevel = start;
    WritableForcedMateSettings(State()).m_cForcedMateLevel = level;
    WritableForcedMateSettings(State()).m_ucForcedMateRelaxCount = budget;
  }
  std::int8_t Relax() { return TryRelaxSpecialHeuristics(m_Board.get()); }
  std::uint32_t Word() { return m_Board->m_uiSpecialHeuristics; }
  bool KeyIsCurrent() { return m_Board->m_iHeuristicsKey == ComputeHeuristicsKey(m_Board.get()); }
  TSearchStatePlain& State() { return StateOf(m_Board.get()); }
  THeuristicParameters& Params() { return HeuristicParameters(State()); }
  TRelaxationState& Hints() { return Params().m_Relaxation; }

  TChessProblem m_Problem;
  TRecordingHost m_Host;
  TRootBoard m_Board;
};

// The ladder without the forced mate: one table row per step that drops a
// bit, each with the bit that stays to show the order.
TEST_F(Relaxation, LadderDropsTheWeakestHeuristicFirst) {
  const struct {
    const char* what;
    std::uint32_t word, after;
    std::int8_t result;
  } rows[] = {
      {"sweeping rook first", SH_SWEEPINGWHITEROOK | SH_ZUGZWANG | SH_KEYSQUARE, SH_ZUGZWANG | SH_KEYSQUARE, 1},
      {"zugzwang before the sea snake", SH_ZUGZWANG | SH_SEASNAKE, SH_SEASNAKE, 1},
      {"sea snake", SH_SEASNAKE | SH_KEYSQUARE, SH_KEYSQUARE, 1},
      {"one-colour play", SH_ONECOLORPLAYPOSSIBLE | SH_KEYSQUARE, SH_KEYSQUARE, 1},
      {"near the corner", SH_KEEPKINGNEARCORNER | SH_SAVEQUEENROOK, SH_SAVEQUEENROOK, 1},
      {"main diagonal", SH_DONTLEAVEMAINDIAGONAL | SH_SINGLEQUEENMATE, SH_SINGLEQUEENMATE, 1},
      {"key figure", SH_KEYWHITEFIGURE | SH_AREKINGSNEAR, SH_AREKINGSNEAR, 1},
      {"single-queen mate", SH_SINGLEQUEENMATE | SH_AREKINGSNEAR, SH_AREKINGSNEAR, 1},
      {"nothing to lose", SH_DONTLOSEANYFIGURES | SH_AREKINGSNEAR, SH_AREKINGSNEAR, 1},
      {"the last four in their order",
       SH_AREKINGSNEAR | SH_SAVEQUEENROOK | SH_SKIPWORSTWHITEMOVES | SH_DONTLETBLACKQUEENCHECKTWICE,
       SH_AREKINGSNEAR | SH_SAVEQUEENROOK | SH_SKIPWORSTWHITEMOVES, 1},
      {"the last one", SH_AREKINGSNEAR, 0, 0},
      {"the rest at once", SH_3MOVESTOMATE | SH_KEYSQUARE, 0, 0},
  };
  for (const auto& row : rows) {
    Use("4k3/8/8/8/8/8/8/R3K3 w");
    SetWord(row.word);
    EXPECT_EQ(Relax(), row.result) << row.what;
    EXPECT_EQ(Word(), row.after) << row.what;
    EXPECT_TRUE(KeyIsCurrent()) << row.what;
  }
}

TEST_F(Relaxation, StrictFormsWeakenBeforeTheyGo) {
  SetWord(SH_ASSERTBLACKKINGSURROUNDED | SH_AREKINGSNEAR);
  WritableHeuristicSettings(State()).m_bAssertSurroundedStrict = true;
  EXPECT_EQ(Relax(), 1);
  EXPECT_EQ(Word(), SH_ASSERTBLACKKINGSURROUNDED | SH_AREKINGSNEAR);
  EXPECT_FALSE(State().m_Heuristics->m_bAssertSurroundedStrict);
  EXPECT_EQ(Relax(), 1);
  EXPECT_EQ(Word(), SH_AREKINGSNEAR);

  SetWord(SH_KEEPKINGWITHINEXTEDGE);
  WritableHeuristicSettings(State()).m_bExtEdgeStrict = true;
  EXPECT_EQ(Relax(), 1);
  EXPECT_EQ(Word(), SH_KEEPKINGWITHINEXTEDGE);
  EXPECT_FALSE(State().m_Heuristics->m_bExtEdgeStrict);
}

TEST_F(Relaxation, HintsOfTheChoiceMoveASteptoTheFront) {
  SetWord(SH_SINGLEQUEENMATE | SH_DONTLETBLACKQUEENCHECKTWICE);
  EXPECT_EQ(Relax(), 1);
  EXPECT_EQ(Word(), SH_DONTLETBLACKQUEENCHECKTWICE);

  Use("4k3/8/8/8/8/8/8/R3K3 w");
  SetWord(SH_SINGLEQUEENMATE | SH_DONTLETBLACKQUEENCHECKTWICE);
  Hints().m_bRelaxBlackQueenCheckFirst = true;
  EXPECT_EQ(Relax(), 1);
  EXPECT_EQ(Word(), SH_SINGLEQUEENMATE);
}

TEST_F(Relaxation, DroppingTheSeaSnakeEndsQuickMode) {
  for (const bool keepsQuickMode : {false, true}) {
    Use("4k3/8/8/8/8/8/8/R3K3 w");
    m_Problem.m_bSafeMode = 0;
    Hints().m_bSeaSnakeKeepsQuickMode = keepsQuickMode;
    SetWord(SH_SEASNAKE | SH_KEYSQUARE);
    Relax();
    EXPECT_EQ(m_Problem.m_bSafeMode, keepsQuickMode ? 0 : 1);
  }
}

TEST_F(Relaxation, DroppingOneColourPlayFreesEveryColour) {
  SetWord(SH_ONECOLORPLAYPOSSIBLE | SH_KEYSQUARE);
  m_Board->m_ucPlayFlags = static_cast<std::uint8_t>(m_Board->m_ucPlayFlags | 1);
  EXPECT_EQ(Relax(), 1);
  EXPECT_EQ(m_Board->m_ucPlayFlags & PF_SPECIAL_RULES, 0);
  EXPECT_TRUE(KeyIsCurrent());
}

TEST_F(Relaxation, StrictEdgeOnTheEdge) {
  const struct {
    const char* what;
    const char* fen;
    bool allowedBefore;
    bool strictAfter, allowedAfter;
  } rows[] = {
      // No exception test holds: the strict form goes, the edge bit stays.
      {"plain form", "4k3/8/8/8/8/8/8/R3K3 w", false, false, false},
      // All but one square next to the king hold Black men: exceptions first.
      {"exceptions", "3rkr2/3p1p2/8/8/8/8/8/R3K3 w", false, true, true},
      {"exceptions already", "3rkr2/3p1p2/8/8/8/8/8/R3K3 w", true, false, true},
  };
  for (const auto& row : rows) {
    Use(row.fen);
    WritableHeuristicSettings(State()).m_bDontLetKingMoveStrict = true;
    WritableHeuristicSettings(State()).m_bDontLetKingMoveAllowExceptions = row.allowedBefore;
    SetWord(SH_KEEPKINGONTHEEDGE | SH_AREKINGSNEAR);
    EXPECT_EQ(Relax(), 1) << row.what;
    EXPECT_EQ(Word(), SH_KEEPKINGONTHEEDGE | SH_AREKINGSNEAR) << row.what;
    EXPECT_EQ(State().m_Heuristics->m_bDontLetKingMoveStrict, row.strictAfter) << row.what;
    EXPECT_EQ(State().m_Heuristics->m_bDontLetKingMoveAllowExceptions, row.allowedAfter) << row.what;
  }
}

TEST_F(Relaxation, EdgeHeuristicSuccessor) {
  const struct {
    const char* what;
    const char* fen;
    bool strict;
    std::uint32_t after;
  } rows[] = {
      // Rook against the king on the edge: the wider edge follows.
      {"wider edge", "4k3/8/8/8/8/8/8/R3K3 w", false, SH_KEEPKINGWITHINEXTEDGE | SH_AREKINGSNEAR},
      // A king in the centre keeps nothing of the edge.
      {"centre", "8/8/8/4k3/8/8/8/R3K3 w", false, SH_AREKINGSNEAR},
      // Strict with exceptions and off the edge: the strict steps pass it by.
      {"strict off the edge", "8/8/8/4k3/8/8/8/R3K3 w", true, SH_AREKINGSNEAR},
      // Pawns only, the cornered king among five pawns; f7-f8 promotes by
      // force, so the wider edge follows.
      {"pawn wall", "7k/5P2/4P1PP/4P3/8/8/8/K7 w", false, SH_KEEPKINGWITHINEXTEDGE | SH_AREKINGSNEAR},
      // Pawns only, the king with flights: nothing follows.
      {"pawns far", "4k3/8/8/8/8/8/4P3/4K3 w", false, SH_AREKINGSNEAR},
  };
  for (const auto& row : rows) {
    Use(row.fen);
    WritableHeuristicSettings(State()).m_bDontLetKingMoveStrict = row.strict;
    WritableHeuristicSettings(State()).m_bDontLetKingMoveAllowExceptions = row.strict;
    SetWord(SH_KEEPKINGONTHEEDGE | SH_AREKINGSNEAR);
    EXPECT_EQ(Relax(), 1) << row.what;
    EXPECT_EQ(Word(), row.after) << row.what;
    EXPECT_TRUE(KeyIsCurrent()) << row.what;
  }
}

// The key figure dropped under the strict edge and the list of blocked
// figures comes back once in the list's place, then the list returns.
TEST_F(Relaxation, KeyFigureAndBlockedFiguresSwap) {
  Use("8/8/8/4k3/8/8/8/R3K3 w");
  WritableHeuristicSettings(State()).m_bDontLetKingMoveStrict = true;
  WritableHeuristicSettings(State()).m_bDontLetKingMoveAllowExceptions = true;
  SetWord(SH_KEEPKINGONTHEEDGE | SH_DONTLETFIGUREUNBLOCK | SH_KEYWHITEFIGURE);

  EXPECT_EQ(Relax(), 1);
  EXPECT_EQ(Word(), SH_KEEPKINGONTHEEDGE | SH_DONTLETFIGUREUNBLOCK);
  EXPECT_TRUE(Hints().m_bSwapKeyFigureAndDLFU);

  EXPECT_EQ(Relax(), 1);
  EXPECT_EQ(Word(), SH_KEEPKINGONTHEEDGE | SH_KEYWHITEFIGURE);
  EXPECT_TRUE(Hints().m_bSwapKeyFigureAndDLFU);

  // The list returns and the ladder goes on in the same call: the edge goes.
  EXPECT_EQ(Relax(), 1);
  EXPECT_FALSE(Hints().m_bSwapKeyFigureAndDLFU);
  EXPECT_EQ(Word() & (SH_KEYWHITEFIGURE | SH_KEEPKINGONTHEEDGE), 0u);
  EXPECT_NE(Word() & SH_DONTLETFIGUREUNBLOCK, 0u);
  EXPECT_TRUE(KeyIsCurrent());
}

TEST_F(Relaxation, ForcedMateLevelRisesWithinItsBudget) {
  const struct {
    const char* fen;
    std::int8_t second;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/R3K3 w", 4},
      // A lone queen against no free figure skips level 4.
      {"4k3/8/8/8/8/8/8/Q3K3 w", 5},
  };
  for (const auto& row : rows) {
    Use(row.fen);
    SetForcedMate(2, 2, 2);
    SetWord(SH_FINDFORCEDMATE);
    EXPECT_EQ(Relax(), 1) << row.fen;
    EXPECT_EQ(State().m_ForcedMate->m_cForcedMateLevel, 3) << row.fen;
    EXPECT_EQ(Relax(), 1) << row.fen;
    EXPECT_EQ(State().m_ForcedMate->m_cForcedMateLevel, row.second) << row.fen;
    EXPECT_TRUE(KeyIsCurrent()) << row.fen;
    // The budget is spent and one White figure allows no time step: the cycle ends.
    EXPECT_EQ(Relax(), 0) << row.fen;
    EXPECT_EQ(Word(), 0u) << row.fen;
  }
}

TEST_F(Relaxation, ForcedMateWithoutQueenGoesFromFiveToSix) {
  SetForcedMate(5, 5, 0);
  SetWord(SH_FINDFORCEDMATE);
  EXPECT_EQ(Relax(), 1);
  EXPECT_EQ(State().m_ForcedMate->m_cForcedMateLevel, 6);
}

TEST_F(Relaxation, SecondForcedMateCycleStartsAgain) {
  SetForcedMate(2, 4, 2);
  WritableForcedMateSettings(State()).m_bForcedMateCycleTwice = true;
  Params().m_ucForcedMateSecondCycleRelaxCount = 1;
  SetWord(SH_FINDFORCEDMATE);
  EXPECT_EQ(Relax(), 1);
  EXPECT_EQ(State().m_ForcedMate->m_cForcedMateLevel, 2);
  EXPECT_FALSE(State().m_ForcedMate->m_bForcedMateCycleTwice);
  // The second cycle has its own budget.
  EXPECT_EQ(Relax(), 1);
  EXPECT_EQ(State().m_ForcedMate->m_cForcedMateLevel, 3);
}

TEST_F(Relaxation, InitialEdgePassEndsWithTheKeptWord) {
  const std::uint32_t word = SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED;
  SetWord(word);
  EXPECT_FALSE(RelaxKingEdgeHeuristics(m_Board.get()));
  WritableForcedMateSettings(State()).m_bForcedMateInitialEdgePass = true;
  EXPECT_TRUE(RelaxKingEdgeHeuristics(m_Board.get()));
  EXPECT_EQ(Word(), SH_FINDFORCEDMATE | SH_KEEPKINGWITHINEXTEDGE);
  EXPECT_EQ(Relax(), 1);
  EXPECT_EQ(Word(), word);
  EXPECT_FALSE(State().m_ForcedMate->m_bForcedMateInitialEdgePass);

  // Without the forced mate there is no initial pass.
  SetWord(SH_KEEPKINGONTHEEDGE);
  WritableForcedMateSettings(State()).m_bForcedMateInitialEdgePass = true;
  EXPECT_FALSE(RelaxKingEdgeHeuristics(m_Board.get()));
  EXPECT_EQ(Word(), SH_KEEPKINGONTHEEDGE);
}

// The time rule: one more level while the pass began within a second of
// the root's start; near the limit the decision goes to the program log,
// never into a box.
TEST_F(Relaxation, TimeRuleRaisesTheLevelEarlyOnly) {
  const struct {
    std::uint64_t calcTime;
    std::int8_t result;
    const char* logged;  // null: no line
  } rows[] = {
      {799, -1, nullptr},
      {999, -1,
       "Time dependent relaxation near the limit: calcTime=999 msec.; limit=1000 msec. (additional relaxation "
       "accepted)"},
      {1000, 1,
       "Time dependent relaxation near the limit: calcTime=1000 msec.; limit=1000 msec. (additional relaxation "
       "refused)"},
      {1201, 1, nullptr},
  };
  for (const auto& row : rows) {
    // Three rooks: the time rule applies; level 2, nothing left in the budget.
    Use("4k3/8/8/8/8/8/8/RRR1K3 w");
    for (auto& tick : m_Problem.m_pSolveState->m_RelaxationClock.m_aullPassTicks) tick = 0;
    m_Host.m_vLogLines.clear();
    SetForcedMate(2, 2, 0);
    SetWord(SH_FINDFORCEDMATE | SH_AREKINGSNEAR);
    g_FakeNow = kRootStart + row.calcTime;
    EXPECT_EQ(Relax(), row.result) << row.calcTime;
    if (row.result < 0) {
      EXPECT_EQ(State().m_ForcedMate->m_cForcedMateLevel, 4) << row.calcTime;
      EXPECT_EQ(Word(), SH_FINDFORCEDMATE | SH_AREKINGSNEAR) << row.calcTime;
    } else {
      EXPECT_EQ(Word(), SH_AREKINGSNEAR) << row.calcTime;
    }
    EXPECT_TRUE(KeyIsCurrent()) << row.calcTime;
    if (row.logged == nullptr) {
      EXPECT_TRUE(m_Host.m_vLogLines.empty()) << row.calcTime;
    } else {
      EXPECT_EQ(m_Host.m_vLogLines, std::vector<std::string>{row.logged}) << row.calcTime;
    }
    EXPECT_TRUE(m_Host.m_vMessages.empty()) << row.calcTime;
  }
}

TEST_F(Relaxation, TimeRuleSparesLevelTwoWithAQueen) {
  // The queen on a1 is shut in by its own men, so it has no safe check.
  Use("4k3/8/8/8/8/8/PP6/QRN1K3 w");
  SetForcedMate(2, 2, 0);
  SetWord(SH_FINDFORCEDMATE | SH_AREKINGSNEAR);
  g_FakeNow = kRootStart + 100;
  EXPECT_EQ(Relax(), 1);
  EXPECT_EQ(Word(), SH_AREKINGSNEAR);
}

// Every thread of the solve takes the time decision of the first thread
// that reached the pass.
TEST_F(Relaxation, PassTickIsTheFirstThreadsTick) {
  Use("4k3/8/8/8/8/8/8/RRR1K3 w");
  SetForcedMate(2, 2, 0);
  SetWord(SH_FINDFORCEDMATE);
  g_FakeNow = kRootStart + 300;
  EXPECT_EQ(Relax(), -1);

  TRootBoard other;
  ASSERT_TRUE(other.Set("4k3/8/8/8/8/8/8/RRR1K3 w", 9));
  other->m_pProblem = &m_Problem;
  AttachSolveControl(other.get(), &m_Problem);
  WritableHeuristicSettings(StateOf(other.get())).m_bLetRelaxHeuristics = true;
  WritableHeuristicSettings(StateOf(other.get())).m_ucRelaxCount = 0;
  WritableForcedMateSettings(StateOf(other.get())).m_cForcedMateLevel = 2;
  WritableForcedMateSettings(StateOf(other.get())).m_ucForcedMateRelaxCount = 0;
  WritableForcedMateSettings(StateOf(other.get())).m_cForcedMateWithOtherHeuristics = 0;
  WritableForcedMateSettings(StateOf(other.get())).m_bForcedMateCycleTwice = false;
  WritableForcedMateSettings(StateOf(other.get())).m_bForcedMateInitialEdgePass = false;
  HeuristicParameters(StateOf(other.get())) = THeuristicParameters{};
  HeuristicParameters(StateOf(other.get())).m_cForcedMateStartLevel = 2;
  other->m_uiSpecialHeuristics = SH_FINDFORCEDMATE;
  g_FakeNow = kRootStart + 5000;
  EXPECT_EQ(TryRelaxSpecialHeuristics(other.get()), -1);
  AttachSolveControl(other.get(), nullptr);
}

// The pass ticks end at pass 64: a relaxation that would go beyond it ends
// with the exact pass instead of writing past the table.
TEST_F(Relaxation, EndsWithTheExactPassAfterTheLastPassIndex) {
  Use("4k3/8/8/8/8/8/8/RRR1K3 w");
  SetForcedMate(2, 2, 0);
  SetWord(SH_FINDFORCEDMATE | SH_AREKINGSNEAR);
  WritableHeuristicSettings(State()).m_ucRelaxCount = 63;
  g_FakeNow = kRootStart + 10;
  EXPECT_EQ(Relax(), -1);
  EXPECT_EQ(m_Problem.m_pSolveState->m_RelaxationClock.m_aullPassTicks[64].load(), kRootStart + 10);
  EXPECT_EQ(State().m_Heuristics->m_ucRelaxCount, 64);

  EXPECT_EQ(Relax(), 0);
  EXPECT_EQ(Word(), 0u);
  EXPECT_EQ(m_Board->m_iHeuristicsKey, 0);
  // And it stays there, whatever is asked next.
  SetWord(SH_AREKINGSNEAR | SH_KEYSQUARE);
  EXPECT_EQ(Relax(), 0);
  EXPECT_EQ(Word(), 0u);
  EXPECT_EQ(State().m_Heuristics->m_ucRelaxCount, 65);
}

TEST_F(Relaxation, SwitchedOffClearsEverything) {
  SetWord(SH_KEEPKINGONTHEEDGE | SH_SINGLEQUEENMATE);
  WritableHeuristicSettings(State()).m_bLetRelaxHeuristics = false;
  EXPECT_EQ(Relax(), 0);
  EXPECT_EQ(Word(), 0u);
  EXPECT_EQ(m_Board->m_iHeuristicsKey, 0);
}

TEST_F(Relaxation, BlackToMoveTakesTheRelaxedWordOfItsParent) {
  SetWord(SH_SINGLEQUEENMATE | SH_AREKINGSNEAR);
  TChessboard* child = movetest::PlayByHand(m_Board.get(), "a1a2");
  child->m_uiSpecialHeuristics = m_Board->m_uiSpecialHeuristics;
  const TChessboard before = *child;
  EXPECT_EQ(TryRelaxSpecialHeuristics(child), 1);
  EXPECT_EQ(Word(), SH_AREKINGSNEAR);
  EXPECT_EQ(child->m_uiSpecialHeuristics, SH_AREKINGSNEAR);
  EXPECT_EQ(child->m_iHeuristicsKey, ComputeHeuristicsKey(child));
  EXPECT_EQ(std::memcmp(child->m_ucSquares, before.m_ucSquares, 64), 0);
  EXPECT_EQ(child->m_usPliesLeft, before.m_usPliesLeft);
  EXPECT_EQ(child->m_pParent, m_Board.get());
}

// A Black-to-move board without a parent relaxes nothing; the root then
// runs the exact pass, never one under the old heuristics.
TEST_F(Relaxation, NothingToRelaxMeansTheExactPass) {
  Use("4k3/8/8/8/8/8/8/R3K3 b", 8);
  SetWord(SH_SINGLEQUEENMATE);
  EXPECT_EQ(Relax(), 0);
  EXPECT_EQ(Word(), SH_SINGLEQUEENMATE);
  EXPECT_EQ(TRelaxation(m_Board.get()).TryRelax(), TRelaxStep::Nothing);
  EXPECT_EQ(Word(), 0u);
  EXPECT_EQ(m_Board->m_iHeuristicsKey, 0);
}

// The board of every search without heuristics (the exact pass, the
// workers beside the choice) plays chess: the sealed bishop's one-colour
// play, in which Black may pass, goes with the word.
TEST_F(Relaxation, TheExactSearchDropsOneColourPlay) {
  Use("4k3/8/8/8/8/8/8/R3K3 b", 8);
  SetWord(SH_ONECOLORPLAYPOSSIBLE);
  m_Board->m_ucPlayFlags = static_cast<std::uint8_t>(m_Board->m_ucPlayFlags | 3);
  ClearHeuristicsForExactSearch(m_Board.get());
  EXPECT_EQ(Word(), 0u);
  EXPECT_EQ(m_Board->m_ucPlayFlags & PF_SPECIAL_RULES, 0);
  EXPECT_EQ(m_Board->m_iHeuristicsKey, 0);
}

TEST_F(Relaxation, RootSeesTheStepsThroughItsTable) {
  SetWord(SH_SINGLEQUEENMATE | SH_AREKINGSNEAR);
  TRelaxation relaxation(m_Board.get());
  EXPECT_EQ(relaxation.TryRelax(), TRelaxStep::Relaxed);
  EXPECT_EQ(relaxation.TryRelax(), TRelaxStep::Nothing);

  Use("4k3/8/8/8/8/8/8/RRR1K3 w");
  SetForcedMate(2, 2, 0);
  SetWord(SH_FINDFORCEDMATE);
  EXPECT_EQ(TRelaxation(m_Board.get()).TryRelax(), TRelaxStep::RelaxedByTime);
}

// The count runs the whole ladder on the board and leaves everything as it
// was: the word, the state, the problem's pass ticks and safe mode.
TEST_F(Relaxation, CountsTheStepsAndPutsEverythingBack) {
  Use("4k3/8/8/8/8/8/8/RRR1K3 w");
  SetForcedMate(2, 2, 0);
  SetWord(SH_FINDFORCEDMATE | SH_SEASNAKE | SH_AREKINGSNEAR);
  m_Problem.m_bSafeMode = 0;
  g_FakeNow = kRootStart + 100;
  const TChessboard before = *m_Board.get();

  const TRelaxationStepCounts counts = CountHeuristicRelaxationSteps(m_Board.get(), false);
  // Levels 2 to 4 and 4 to 6 by time, the forced mate given up at 6, the
  // sea snake; the kings' distance goes last, leaving nothing.
  EXPECT_EQ(counts.m_ullTimeDependentSteps, 2u);
  EXPECT_EQ(counts.m_ullSteps, 4u);

  EXPECT_EQ(Word(), before.m_uiSpecialHeuristics);
  EXPECT_EQ(m_Board->m_iHeuristicsKey, before.m_iHeuristicsKey);
  EXPECT_EQ(State().m_ForcedMate->m_cForcedMateLevel, 2);
  EXPECT_EQ(State().m_Heuristics->m_ucRelaxCount, 0);
  EXPECT_EQ(m_Problem.m_bSafeMode, 0);
  for (const auto& tick : m_Problem.m_pSolveState->m_RelaxationClock.m_aullPassTicks) EXPECT_EQ(tick.load(), 0u);

  // The same steps, taken for real.
  std::uint64_t steps = 0, timed = 0;
  for (std::int8_t r; (r = Relax()) != 0;) {
    ++steps;
    if (r < 0) ++timed;
  }
  EXPECT_EQ(steps, counts.m_ullSteps);
  EXPECT_EQ(timed, counts.m_ullTimeDependentSteps);
  EXPECT_EQ(m_Problem.m_bSafeMode, 1);
}

TEST_F(Relaxation, CountCanStopWhenTheEdgeHeuristicsAreGone) {
  SetWord(SH_SINGLEQUEENMATE | SH_KEEPKINGONTHEEDGE | SH_AREKINGSNEAR);
  // The queen mate, the edge (the wider edge follows it), the wider edge;
  // the kings' distance goes last, leaving nothing.
  EXPECT_EQ(CountHeuristicRelaxationSteps(m_Board.get(), false).m_ullSteps, 3u);
  EXPECT_EQ(CountHeuristicRelaxationSteps(m_Board.get(), true).m_ullSteps, 2u);
}

TEST_F(Relaxation, LogTracesEveryCall) {
  const TScopedWorkingDirectory folder;
  m_Problem.m_Settings.m_bTryRelaxSpecialHeuristicsLog = true;
  SetWord(SH_SINGLEQUEENMATE | SH_AREKINGSNEAR | SH_KEEPKINGONTHEEDGE);
  WritableHeuristicSettings(State()).m_bDontLetKingMoveStrict = true;
  TChessboard* child = movetest::PlayByHand(m_Board.get(), "a1a2");
  child->m_uiSpecialHeuristics = m_Board->m_uiSpecialHeuristics;
  TryRelaxSpecialHeuristics(child);
  m_Problem.m_Settings.m_bTryRelaxSpecialHeuristicsLog = false;

  std::ifstream log("TryRelaxSpecialHeuristics.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line.substr(20));
  // The set as the texts show it: the strict edge form by its own name, the
  // step that relaxes it to the plain one, and the implied quick mode.
  const std::vector<std::string> expected{
      "BEFORE th=0 SH_AREKINGSNEAR, SH_DONTLETKINGMOVE, SH_SINGLEQUEENMATE,  QuickMode",
      "BEFORE th=0 SH_AREKINGSNEAR, SH_DONTLETKINGMOVE, SH_SINGLEQUEENMATE,  QuickMode",
      "AFTER  th=0 SH_AREKINGSNEAR, SH_KEEPKINGONTHEEDGE, SH_SINGLEQUEENMATE,  QuickMode",
      "AFTER  th=0 SH_AREKINGSNEAR, SH_KEEPKINGONTHEEDGE, SH_SINGLEQUEENMATE,  QuickMode",
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
