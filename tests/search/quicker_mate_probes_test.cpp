#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "board/solve_control.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "search/quicker_mate_probe_steps.h"
#include "search/quicker_mate_probes.h"
#include "search/solve_counters.h"

namespace {

using movetest::TRootBoard;

// A recording stand-in for the generic node: it notes the limit and the
// tolerance of every run, answers from a table by limit, and counts
// positions: 3 of its own, as the search's nodes count them, and 5 that
// other threads add meanwhile.
struct TRun {
  std::uint16_t plies;
  std::uint16_t tolerance;
  std::uint8_t nesting;
  std::uint16_t movesCut;
};

struct TRecorder {
  std::vector<TRun> runs;
  std::vector<int> earlyTestsBeforeRun;  // the number of runs made when the early test ran
  std::uint8_t resultByPlies[64] = {};   // 0 when not set
  bool earlyTestAnswer = false;
  int nestAtRun = -1;  // the run index at which a nested cap-5 probe runs
  std::vector<std::uint16_t> tolerancesAfterNested;
  std::vector<std::uint64_t> sharedAtRun;  // the solve's position count each run saw
};

TRecorder* g_pRecorder = nullptr;  // the running test's recorder

constexpr std::uint64_t kOwnPositions = 3, kOtherPositions = 5;

bool NestedProbe(TChessboard* board);

TNodeResult RecordingNode(TChessboard* board, bool /*entryProbes*/) {
  TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  g_pRecorder->runs.push_back({board->m_usPliesLeft, st.m_Counters.m_usQuickerMateRegisterMoves,
                               st.m_Counters.m_ucQuickerMateNesting, st.m_Counters.m_usQuickerMateMovesCut});
  g_pRecorder->sharedAtRun.push_back(SolveControlOf(board)->m_nNodeCount.load());
  for (std::uint64_t i = 0; i < kOwnPositions; ++i) CountVisitedPosition(board);
  SolveControlOf(board)->m_nNodeCount += kOtherPositions;
  if (static_cast<int>(g_pRecorder->runs.size()) - 1 == g_pRecorder->nestAtRun) {
    const std::uint16_t before = st.m_Counters.m_usQuickerMateRegisterMoves;
    NestedProbe(board);
    g_pRecorder->tolerancesAfterNested.push_back(before);
    g_pRecorder->tolerancesAfterNested.push_back(st.m_Counters.m_usQuickerMateRegisterMoves);
  }
  // The node may change the board freely; the probe puts it back.
  board->m_ucSquares[0] = WHITE_QUEEN;
  return static_cast<TNodeResult>(g_pRecorder->resultByPlies[board->m_usPliesLeft & 63]);
}

bool RecordingEarlyTest(TChessboard* /*board*/, TMove* /*out*/) {
  g_pRecorder->earlyTestsBeforeRun.push_back(static_cast<int>(g_pRecorder->runs.size()));
  return g_pRecorder->earlyTestAnswer;
}

template <std::uint16_t Cap, bool SingleRun = false>
bool Probe(TChessboard* board) {
  return quicker_mate::Probe<Cap, SingleRun, RecordingNode, RecordingEarlyTest>(board);
}

bool NestedProbe(TChessboard* board) {
  // The nested probe runs at the limit the outer run gave the board.
  return Probe<5>(board);
}

class QuickerMateProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    g_pRecorder = &m_Recorder;
    ASSERT_TRUE(m_Board.Set("k7/8/8/8/8/8/8/K6R w"));
    m_Board->m_pProblem = &m_Problem;
    AttachSolveControl(m_Board.get(), &m_Problem);
  }
  void TearDown() override {
    m_Board->m_pProblem = nullptr;
    AttachSolveControl(m_Board.get(), nullptr);
    g_pRecorder = nullptr;
  }
  TChessboard* Board(std::uint16_t plies) {
    m_Board->m_usPliesLeft = m_Board->m_usRootPlies = plies;
    return m_Board.get();
  }
  std::vector<std::uint16_t> Limits() const {
    std::vector<std::uint16_t> limits;
    for (const TRun& r : m_Recorder.runs) limits.push_back(r.plies);
    return limits;
  }
  std::vector<std::uint16_t> MovesCut() const {
    std::vector<std::uint16_t> c;
    for (const TRun& r : m_Recorder.runs) c.push_back(r.movesCut);
    return c;
  }
  std::vector<std::uint16_t> Tolerances() const {
    std::vector<std::uint16_t> t;
    for (const TRun& r : m_Recorder.runs) t.push_back(r.tolerance);
    return t;
  }
  TSearchStatePlain& State() { return m_Board->m_pSearchContext->m_State.m_Plain; }

  TRecorder m_Recorder;
  TChessProblem m_Problem;
  TRootBoard m_Board;
};

TEST_F(QuickerMateProbe, RunsUpToTheSmallerOfCapAndPlies) {
  EXPECT_FALSE(Probe<11>(Board(5)));
  EXPECT_EQ(Limits(), (std::vector<std::uint16_t>{1, 3, 5}));
  m_Recorder.runs.clear();
  EXPECT_FALSE(Probe<5>(Board(31)));
  EXPECT_EQ(Limits(), (std::vector<std::uint16_t>{1, 3, 5}));
  m_Recorder.runs.clear();
  EXPECT_FALSE((Probe<9, true>(Board(31))));
  EXPECT_EQ(Limits(), (std::vector<std::uint16_t>{9}));
}

TEST_F(QuickerMateProbe, ADoubtfulRunDoesNotEndTheProbe) {
  m_Recorder.resultByPlies[3] = 255;
  m_Recorder.resultByPlies[5] = 253;
  m_Recorder.resultByPlies[7] = 1;
  EXPECT_TRUE(Probe<11>(Board(11)));
  EXPECT_EQ(Limits(), (std::vector<std::uint16_t>{1, 3, 5, 7}));
}

TEST_F(QuickerMateProbe, TheBoardAndTheContextComeBack) {
  const TChessboard before = *Board(41);
  State().m_Counters.m_ucQuickerMateNesting = 0;
  EXPECT_FALSE(Probe<11>(Board(41)));
  EXPECT_EQ(std::memcmp(&before, m_Board.get(), sizeof before), 0);
  EXPECT_EQ(State().m_Counters.m_ucQuickerMateNesting, 0);
  EXPECT_EQ(State().m_Counters.m_usQuickerMateRegisterMoves, 0);
  EXPECT_EQ(State().m_Counters.m_pQuickerMateRootBoard, m_Board.get());
  EXPECT_EQ(State().m_Counters.m_usQuickerMateRootPlies, 41);
}

// The probe's own positions stay out of the shared count, which never
// falls: what other threads add meanwhile stays, and the thread's own count
// comes back to its value at the probe's start.
TEST_F(QuickerMateProbe, ItsOwnPositionsNeverReachTheSharedCount) {
  m_Problem.m_nNodeCount = 1000;
  EXPECT_FALSE(Probe<7>(Board(7)));
  ASSERT_EQ(m_Recorder.runs.size(), 4u);
  EXPECT_EQ(m_Problem.m_nNodeCount.load(), 1000 + 4 * kOtherPositions);
  EXPECT_EQ(State().m_Counters.m_ullOwnPositionCount, 0u);
  std::vector<std::uint64_t> seen = m_Recorder.sharedAtRun;
  seen.push_back(m_Problem.m_nNodeCount.load());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << ::testing::PrintToString(seen);
}

TEST_F(QuickerMateProbe, ToleranceSequence) {
  // R = 41, cap 11: armed at the run of 5 plies, then shifted.
  EXPECT_FALSE(Probe<11>(Board(41)));
  EXPECT_EQ(Limits(), (std::vector<std::uint16_t>{1, 3, 5, 7, 9, 11}));
  EXPECT_EQ(Tolerances(), (std::vector<std::uint16_t>{0, 0, 18, 17, 16, 15}));
  EXPECT_EQ(State().m_Counters.m_usQuickerMateRegisterMoves, 0);
  // Never armed: cap 32767, or cap 9 with 17 plies.
  m_Recorder.runs.clear();
  EXPECT_FALSE(Probe<32767>(Board(41)));
  for (std::uint16_t t : Tolerances()) EXPECT_EQ(t, 0);
  m_Recorder.runs.clear();
  EXPECT_FALSE(Probe<9>(Board(17)));
  for (std::uint16_t t : Tolerances()) EXPECT_EQ(t, 0);
  // Nor with the global-register flag.
  m_Recorder.runs.clear();
  m_Board->m_usNodeFlags |= NF_GLOBAL_REGISTER;
  EXPECT_FALSE(Probe<11>(Board(41)));
  for (std::uint16_t t : Tolerances()) EXPECT_EQ(t, 0);
}

TEST_F(QuickerMateProbe, RookPawnPatternArmsOnlyWithOnePieceAgainstNone) {
  State().m_HeuristicLine.m_Unwritten.m_bRookPawnPattern = true;
  // One White rook, no Black piece: armed.
  EXPECT_FALSE(Probe<11>(Board(41)));
  EXPECT_EQ(Tolerances()[2], 18);
  // A Black knight too: not armed.
  m_Recorder.runs.clear();
  ASSERT_TRUE(m_Board.Set("kn6/8/8/8/8/8/8/K6R w"));
  EXPECT_FALSE(Probe<11>(Board(41)));
  for (std::uint16_t t : Tolerances()) EXPECT_EQ(t, 0);
  State().m_HeuristicLine.m_Unwritten.m_bRookPawnPattern = false;
}

// A nested probe adds its distance for its runs and takes it off again.
TEST_F(QuickerMateProbe, ANestedProbeLeavesTheToleranceAsItFoundIt) {
  m_Recorder.nestAtRun = 3;  // the outer run at 7 plies, tolerance 17
  EXPECT_FALSE(Probe<11>(Board(41)));
  ASSERT_EQ(m_Recorder.tolerancesAfterNested.size(), 2u);
  EXPECT_EQ(m_Recorder.tolerancesAfterNested[0], 17);
  EXPECT_EQ(m_Recorder.tolerancesAfterNested[1], 17);
  // The nested runs at 1, 3, 5 on a board of 7 plies: 17 + 3, 17 + 2, 17 + 1.
  std::vector<std::uint16_t> nested;
  for (const TRun& r : m_Recorder.runs)
    if (r.nesting == 2) nested.push_back(r.tolerance);
  EXPECT_EQ(nested, (std::vector<std::uint16_t>{20, 19, 18}));
}

TEST_F(QuickerMateProbe, EarlyMateTestOncePerCallWhereItCanPay) {
  // R = 25, cap 11: tried just before the run at 9 plies (the first i of at
  // least 25 / 3).
  EXPECT_FALSE(Probe<11>(Board(25)));
  EXPECT_EQ(m_Recorder.earlyTestsBeforeRun, (std::vector<int>{4}));
  // A proof ends the probe.
  m_Recorder = {};
  m_Recorder.earlyTestAnswer = true;
  EXPECT_TRUE(Probe<11>(Board(25)));
  EXPECT_EQ(m_Recorder.runs.size(), 4u);
  // Never below 12 plies, 14 with the depth flag, in check, with the
  // sweeping-rook heuristic or in the pass without heuristics.
  struct TCase {
    std::uint16_t plies;
    std::uint16_t nodeFlags;
    std::uint32_t heuristics;
    std::uint8_t mode;
  };
  const TCase none[] = {{11, 0, 0, 1}, {13, NF_DEPTH_VARIANT, 0, 1}, {25, 0, SH_SWEEPINGWHITEROOK, 1}, {25, 0, 0, 2}};
  for (const TCase& c : none) {
    m_Recorder = {};
    m_Board->m_usNodeFlags = c.nodeFlags;
    m_Board->m_uiSpecialHeuristics = c.heuristics;
    m_Board->m_ucSearchMode = c.mode;
    EXPECT_FALSE(Probe<11>(Board(c.plies)));
    EXPECT_TRUE(m_Recorder.earlyTestsBeforeRun.empty()) << c.plies;
  }
  m_Board->m_usNodeFlags = 0;
  m_Board->m_uiSpecialHeuristics = 0;
  m_Board->m_ucSearchMode = 1;
  m_Recorder = {};
  ASSERT_TRUE(m_Board.Set("k7/8/8/8/8/8/8/r5K1 w"));
  ASSERT_GE(m_Board->m_cWhiteKingChecker, 0);
  EXPECT_FALSE(Probe<11>(Board(25)));
  EXPECT_TRUE(m_Recorder.earlyTestsBeforeRun.empty());
}

// The cap-9 member as the forced-mate nodes run it: the limits, the moves
// cut, the tolerance (granted before the run at 3 only above 17 plies) and
// the place of the early test.
TEST_F(QuickerMateProbe, CapNineRunsAndBookkeeping) {
  struct TCase {
    std::uint16_t plies;
    std::vector<std::uint16_t> limits, cut, tolerance;
    std::vector<int> earlyBeforeRun;
  };
  const TCase cases[] = {
      {25, {1, 3, 5, 7, 9}, {12, 11, 10, 9, 8}, {0, 11, 10, 9, 8}, {4}},
      {17, {1, 3, 5, 7, 9}, {8, 7, 6, 5, 4}, {0, 0, 0, 0, 0}, {2}},
      {19, {1, 3, 5, 7, 9}, {9, 8, 7, 6, 5}, {0, 8, 7, 6, 5}, {3}},
      {2, {1}, {0}, {0}, {}},
      {0, {}, {}, {}, {}},
  };
  for (const TCase& c : cases) {
    m_Recorder = {};
    EXPECT_FALSE(Probe<9>(Board(c.plies)));
    EXPECT_EQ(Limits(), c.limits) << c.plies;
    EXPECT_EQ(MovesCut(), c.cut) << c.plies;
    EXPECT_EQ(Tolerances(), c.tolerance) << c.plies;
    EXPECT_EQ(m_Recorder.earlyTestsBeforeRun, c.earlyBeforeRun) << c.plies;
    EXPECT_EQ(State().m_Counters.m_ucQuickerMateNesting, 0);
    EXPECT_EQ(State().m_Counters.m_usQuickerMateMovesCut, 0);
    EXPECT_EQ(State().m_Counters.m_usQuickerMateRootPlies, c.plies);
    EXPECT_EQ(m_Board->m_usPliesLeft, c.plies);
  }
  // Cap 3 with two plies: only the run at 1.
  m_Recorder = {};
  EXPECT_FALSE(Probe<3>(Board(2)));
  EXPECT_EQ(Limits(), (std::vector<std::uint16_t>{1}));
  // A mate at the first limit ends the probe.
  m_Recorder = {};
  m_Recorder.resultByPlies[1] = 1;
  EXPECT_TRUE(Probe<9>(Board(25)));
  EXPECT_EQ(Limits(), (std::vector<std::uint16_t>{1}));
}

// A nested probe adds its own distance to the moves cut for each run and
// gives back what it found.
TEST_F(QuickerMateProbe, ANestedProbeAddsItsMovesCut) {
  m_Recorder.nestAtRun = 3;  // the outer run at 7 of 41 plies: cut 17
  EXPECT_FALSE(Probe<11>(Board(41)));
  std::vector<std::uint16_t> nested, outer;
  for (const TRun& r : m_Recorder.runs) (r.nesting == 2 ? nested : outer).push_back(r.movesCut);
  EXPECT_EQ(nested, (std::vector<std::uint16_t>{20, 19, 18}));
  EXPECT_EQ(outer, (std::vector<std::uint16_t>{20, 19, 18, 17, 16, 15}));
  EXPECT_EQ(State().m_Counters.m_usQuickerMateMovesCut, 0);
}

TEST(LookForQuickerMateWithinPlies, OutOfRangeSearchesNothing) {
  TRootBoard board("k7/8/8/8/8/8/8/K6R w", 21);
  ASSERT_TRUE(board.IsSetUp());
  const TChessboard before = *board.get();
  for (std::uint16_t n : {0, 19, 32767}) EXPECT_FALSE(LookForQuickerMateWithinPlies(board.get(), n));
  EXPECT_EQ(std::memcmp(&before, board.get(), sizeof before), 0);
}

}  // namespace
