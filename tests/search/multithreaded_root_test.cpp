// The multithreaded root against the minimax reference: with one to sixteen
// workers it proves exactly the reference's key moves, in both solution
// modes, also when workers left without moves help on the moves still
// searched; stops, pauses and resumes from another thread end every solve
// without a hang and never leave an unproven key; a worker that throws ends
// the solve with that error.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "board/heuristics_entry_calls.h"
#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "platform/engine_host.h"
#include "problem/chess_problem.h"
#include "problem/root_trace.h"
#include "problem/solve_bookkeeping.h"
#include "problem/switched_heuristics.h"
#include "reference_check.h"
#include "register/hint_move_queue.h"
#include "register_test_support.h"
#include "search/find_mate_root.h"
#include "search/multithreaded_root.h"
#include "search/root_entry.h"
#include "search/root_move_evaluations.h"
#include "search/root_one_colour_trial.h"
#include "search/root_results.h"
#include "search/search_layer_hooks.h"
#include "search/solve_problem_root.h"

namespace {

using movetest::TRootBoard;

// A problem whose start board is a multithreaded root board, set up for one
// solve without special heuristics (the pass without them runs too).
class TThreadedProblem {
 public:
  explicit TThreadedProblem(int threads, bool allSolutions = true) {
    m_Problem.m_nModeBits =
        static_cast<std::uint8_t>((allSolutions ? MODE_ALL_SOLUTIONS : MODE_KEY_MOVE) | MODE_THREADS);
    MakeStartBoard(&m_Problem, 2, 8);
    SetThreads(threads);
    TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(&m_Problem);
    reg.SetSlotCount(0x4000);
    register_test::SetEntryQuota(reg, 1u << 16);
  }

  TMultithreadedRootBoard* Root() { return GetRootBoard(&m_Problem); }
  TChessProblem& Problem() { return m_Problem; }
  // The next solve on the problem runs, as the session starts each of its
  // runs: once every root move is decided the driver stops the workers
  // still searching, and that stop stays set.
  void StartNextRun() { m_Problem.RestartUnlessCancelled(); }
  void SetThreads(int threads) { Root()->m_usThreadCount = static_cast<std::uint16_t>(threads); }

  // The position of source (its squares and summary) with the plies.
  void SetPosition(const TChessboard* source, int plies) {
    TMultithreadedRootBoard* root = Root();
    TSearchContext* context = root->m_pSearchContext;
    static_cast<TChessboard&>(*root) = *source;
    root->m_pSearchContext = context;
    root->m_pProblem = &m_Problem;
    root->m_pParent = nullptr;
    root->m_usPliesLeft = root->m_usRootPlies = static_cast<std::uint16_t>(plies);
    m_Problem.m_nPlies = static_cast<std::uint16_t>(plies);
    UseSearchLayerHooks(root);
  }

  // A hint-move queue of its own for the solve.
  THintMoveQueue* LendHintMoveQueue() { return AcquireHintMoveQueue(m_QueueHolder, m_Problem.m_pHintMoveQueue); }

  // Keys of one solve, sorted; the result is checked against them. The
  // board starts with the special heuristics given (none by default).
  std::vector<std::string> Solve(int plies, std::int8_t* result = nullptr, std::uint32_t heuristics = 0) {
    TMultithreadedRootBoard* root = Root();
    WritableHeuristicSettings(root->m_pSearchContext->m_State.m_Plain).m_bRunPass2 = true;
    root->m_uiSpecialHeuristics = heuristics;
    root->m_iHeuristicsKey = ComputeHeuristicsKey(root);
    root->m_ucSearchMode = 1;
    TMoveVector found;
    found.m_bUnique = 1;
    const std::int8_t r =
        FindMateRootMultithreaded<TRootDriver::Console, TRootMovesLog::Off>(root, plies, &found, false);
    if (result != nullptr) *result = r;
    EXPECT_EQ(r, found.Empty() ? ROOT_NO_KEY : ROOT_KEY_FOUND);
    std::vector<std::string> keys;
    for (const TMove& m : found.m_vMoves) keys.push_back(movetest::MoveText(m));
    std::sort(keys.begin(), keys.end());
    return keys;
  }

 private:
  TChessProblem m_Problem;
  // Given back before the problem goes.
  THintMoveQueuePool m_QueuePool;
  THintMoveQueueHolder m_QueueHolder{m_QueuePool};
};

// While it lives, a worker left without moves helps on any held move at
// once, however short: the helpers run in the small solves of the tests.
class THelpAtOnce {
 public:
  THelpAtOnce() { SetRootHelpDelayForTesting(0); }
  ~THelpAtOnce() { SetRootHelpDelayForTesting(-1); }
  THelpAtOnce(const THelpAtOnce&) = delete;
  THelpAtOnce& operator=(const THelpAtOnce&) = delete;
};

bool IsSubset(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

TEST(FindMateRootMultithreaded, FindsTheReferenceKeysOnRandomPositions) {
  const THelpAtOnce helpers;
  for (const int threads : {1, 2, 4, 8, 16}) {
    TThreadedProblem solve(threads);
    matepos::TMatePositionSource source(31000 + threads);
    matepos::TMatePositionSource light(32000 + threads, matepos::kLightMaterial);
    TRootBoard scratch;
    const int count = 80 / refcheck::kScale;
    int withKeys = 0;
    for (int i = 0; i < count; ++i) {
      const int plies = i % 4 < 2 ? 3 : 5;
      // Half of the positions with keys, as far as a few hundred tries give them.
      const bool wantKeys = i % 2 == 0;
      TChessboard* b = nullptr;
      std::vector<std::string> expected;
      for (int tries = 0; tries < 400; ++tries) {
        b = plies == 5 ? light.Next(scratch, plies) : source.Next(scratch, plies);
        // A double step just played needs its parent: left to the single-thread root.
        if (b->m_pParent != nullptr) continue;
        expected = refcheck::ReferenceKeys(b, plies);
        if (expected.empty() != wantKeys) break;
      }
      if (b->m_pParent != nullptr) continue;
      const std::string where =
          matepos::Describe(b) + ", plies " + std::to_string(plies) + ", threads " + std::to_string(threads);
      solve.SetPosition(b, plies);
      solve.StartNextRun();
      const std::vector<std::string> keys = solve.Solve(plies);
      EXPECT_EQ(keys, expected) << where;
      EXPECT_EQ(std::memcmp(solve.Root()->m_ucSquares, b->m_ucSquares, 64), 0) << where;
      withKeys += !expected.empty();
      if (keys != expected) break;
    }
    EXPECT_GT(withKeys, count / 4) << threads << " threads";
  }
}

// Random mates in five: deep enough that the workers on one root move claim
// the moves of the deep nodes below its replies, with the helpers joining
// at once. The positions and their reference keys are drawn once; every
// thread count must find exactly those keys.
TEST(FindMateRootMultithreaded, FindsTheReferenceKeysOfRandomMatesInFive) {
  constexpr int kPlies = 9;
  // Under the sanitizers only the first position, which has a key.
  const int count = std::max(1, 4 / refcheck::kScale);
  matepos::TMatePositionSource source(33000, matepos::TMaterial{2, 2});
  TRootBoard scratch;
  std::vector<std::pair<std::string, std::vector<std::string>>> cases;
  int withKeys = 0;
  for (int i = 0; i < count; ++i) {
    // Half of the positions with keys, as far as a few hundred tries give them.
    const bool wantKeys = i % 2 == 0;
    TChessboard* b = nullptr;
    std::vector<std::string> expected;
    for (int tries = 0; tries < 400; ++tries) {
      b = source.Next(scratch, kPlies);
      // A double step just played needs its parent: left to the single-thread root.
      if (b->m_pParent != nullptr) continue;
      expected = refcheck::ReferenceKeys(b, kPlies);
      if (expected.empty() != wantKeys) break;
    }
    if (b->m_pParent != nullptr) continue;
    withKeys += !expected.empty();
    cases.emplace_back(matepos::Describe(b), expected);
  }
  EXPECT_GT(withKeys, 0);
  const THelpAtOnce helpers;
  for (const int threads : {1, 2, 4, 8, 16}) {
    TThreadedProblem solve(threads);
    for (const auto& [fen, expected] : cases) {
      TRootBoard position(fen.c_str(), kPlies);
      ASSERT_TRUE(position.IsSetUp()) << fen;
      solve.SetPosition(position.get(), kPlies);
      solve.StartNextRun();
      EXPECT_EQ(solve.Solve(kPlies), expected) << fen << ", threads " << threads;
    }
  }
}

struct TFixture {
  const char* name;
  const char* fen;
  int moves;
  std::vector<std::string> keys;
};

// Composed for these tests; the reference confirms every key set.
const std::vector<TFixture>& Fixtures() {
  static const std::vector<TFixture> fixtures = {
      {"one key, a try with one refutation", "6k1/4Rpp1/7R/8/8/3r4/5K2/8 w", 2, {"e7e8"}},
      {"dual", "8/4P3/8/6k1/4B3/6B1/5Q2/7K w", 2, {"f2f4", "f2f5"}},
      {"dual of king moves", "k7/8/2K5/8/8/8/8/7R w", 2, {"c6b6", "c6c7"}},
      {"no solution", "8/1k1P4/8/P7/5Q2/8/8/K7 w", 2, {}},
      {"no solution in three", "k7/P7/1BR5/8/7K/8/8/8 w", 3, {}},
      {"castling key", "8/2q5/8/8/1Q6/1Q1R4/p1q5/k3K2R w", 2, {"e1g1"}},
      {"promotion key", "1k6/6P1/R7/2R5/8/8/8/5K2 w", 2, {"g7g8q"}},
      {"Black promotion defence", "8/K7/1R6/8/8/5Q2/P2p4/2k5 w", 2, {"f3d3"}},
      {"one key in three", "6N1/8/1P6/8/8/B7/7p/k3K2R w", 3, {"e1d2"}},
  };
  return fixtures;
}

// All solutions: exactly the keys, each reported once through the found
// callback while the workers run, and the end once with no text. First
// solution: one of the keys, and the workers stopped.
std::mutex g_ReportedMutex;
std::vector<std::string> g_Reported;
int g_EndReports = 0;

void RecordReport(const TChessProblem*, TMove move, const char* text) {
  std::lock_guard lock(g_ReportedMutex);
  if (text == nullptr)
    ++g_EndReports;
  else
    g_Reported.push_back(movetest::MoveText(move));
}

TEST(FindMateRootMultithreaded, SolvesTheFixturesInBothModes) {
  const THelpAtOnce helpers;
  for (const TFixture& f : Fixtures()) {
    const int plies = 2 * f.moves - 1;
    TRootBoard source(f.fen, plies);
    ASSERT_TRUE(source.IsSetUp()) << f.name;
    UseSearchLayerHooks(source.get());
    ASSERT_EQ(refcheck::ReferenceKeys(source.get(), plies), f.keys) << "reference: " << f.name;
    for (const int threads : {1, 2, 4, 8, 16}) {
      const std::string where = std::string(f.name) + ", threads " + std::to_string(threads);
      {
        TThreadedProblem all(threads, true);
        all.SetPosition(source.get(), plies);
        {
          std::lock_guard lock(g_ReportedMutex);
          g_Reported.clear();
          g_EndReports = 0;
        }
        all.Problem().m_pfnFoundText = &RecordReport;
        EXPECT_EQ(all.Solve(plies), f.keys) << where;
        std::lock_guard lock(g_ReportedMutex);
        std::sort(g_Reported.begin(), g_Reported.end());
        EXPECT_EQ(g_Reported, f.keys) << where;
        EXPECT_EQ(g_EndReports, 1) << where;
        EXPECT_EQ(all.Problem().m_nRootWorkersDone, threads) << where;
      }
      TThreadedProblem first(threads, false);
      first.SetPosition(source.get(), plies);
      const std::vector<std::string> keys = first.Solve(plies);
      EXPECT_EQ(keys.size(), f.keys.empty() ? 0u : 1u) << where;
      EXPECT_TRUE(IsSubset(keys, f.keys)) << where;
      EXPECT_EQ(first.Problem().State(), TSolveState::Stop) << where;
    }
  }
}

// A thread count of 0 or less runs one worker; more than 64 run 64.
TEST(FindMateRootMultithreaded, ThreadCountsAreBounded) {
  struct TCase {
    int configured;
    int workers;
  };
  for (const TCase c : {TCase{0, 1}, TCase{-3, 1}, TCase{100, 64}}) {
    TThreadedProblem solve(c.configured);
    solve.Problem().m_nMultithreadingLevels = 3;
    TRootBoard board("k7/8/2K5/8/8/8/8/7R w", 3);
    solve.SetPosition(board.get(), 3);
    EXPECT_EQ(solve.Solve(3), (std::vector<std::string>{"c6b6", "c6c7"})) << c.configured;
    EXPECT_EQ(solve.Problem().m_nRootWorkersDone, c.workers) << c.configured;
    if (c.workers == 1) {
      EXPECT_EQ(solve.Problem().m_nMultithreadingLevels, 1) << c.configured;
    }
  }
}

// A host whose progress reports fail on the workers' threads.
class TFailingHost : public IEngineHost {
 public:
  void ReportProgress(TProgressSource*, const TProgressSource*) override {
    if (std::this_thread::get_id() != m_Owner) throw std::runtime_error("worker failed");
  }

 private:
  std::thread::id m_Owner = std::this_thread::get_id();
};

TEST(FindMateRootMultithreaded, AWorkerThatThrowsEndsTheSolveWithItsError) {
  for (const bool allSolutions : {true, false}) {
    TThreadedProblem solve(4, allSolutions);
    // No key: every analysis ends with a progress report.
    TRootBoard board("8/1k1P4/8/P7/5Q2/8/8/K7 w", 3);
    solve.SetPosition(board.get(), 3);
    TFailingHost host;
    solve.Problem().m_pHost = &host;
    EXPECT_THROW(solve.Solve(3), std::runtime_error) << allSolutions;
    solve.Problem().m_pHost = nullptr;
  }
}

// A mate in four with no shorter mate and six keys, with the keys the
// reference proves.
struct TMateInFour {
  static constexpr int kPlies = 7;
  TMateInFour() : m_Source("k7/8/8/3K4/8/8/1R6/8 w", kPlies) {
    UseSearchLayerHooks(m_Source.get());
    m_vKeys = refcheck::ReferenceKeys(m_Source.get(), kPlies);
  }
  TRootBoard m_Source;
  std::vector<std::string> m_vKeys;
};

// A host that holds the worker making a chosen progress report until the
// controlling thread has acted, so that its actions land while the workers
// search.
class THoldingHost : public IEngineHost {
 public:
  void ReportProgress(TProgressSource*, const TProgressSource*) override {
    const int n = m_iReports.fetch_add(1) + 1;
    if (n != m_iHoldAt.load()) return;
    m_iHeldAt = n;
    while (m_iReleasedAt.load() < n) std::this_thread::yield();
  }
  // The next report after n reports is held.
  void HoldAfter(int n) { m_iHoldAt = n + 1; }
  void WaitForHoldOrEnd(const std::atomic<bool>& ended) const {
    while (m_iHeldAt.load() != m_iHoldAt.load() && !ended.load()) std::this_thread::yield();
  }
  void Release() { m_iReleasedAt = m_iHoldAt.load(); }
  // A new solve counts its reports from 0.
  void Restart() {
    m_iReports = 0;
    m_iHoldAt = 0;
    m_iHeldAt = -1;
    m_iReleasedAt = 0;
  }

  std::atomic<int> m_iReports{0};

 private:
  std::atomic<int> m_iHoldAt{0};
  std::atomic<int> m_iHeldAt{-1};
  std::atomic<int> m_iReleasedAt{0};
};

// 100 cycles of pause, resume and stop during an eight-thread solve of a
// mate in four, driven from this thread: every solve ends, none reports a
// move that is not a key, and the register they leave gives the exact keys
// to a last full solve.
TEST(FindMateRootMultithreaded, StopPauseResumeCyclesEndAndLeaveTheSameKeys) {
  const int plies = TMateInFour::kPlies;
  TMateInFour mate;
  ASSERT_TRUE(mate.m_Source.IsSetUp());
  TRootBoard& source = mate.m_Source;
  const std::vector<std::string>& expected = mate.m_vKeys;
  ASSERT_EQ(expected.size(), 6u);
  ASSERT_TRUE(refcheck::ReferenceKeys(source.get(), plies - 2).empty());

  TThreadedProblem solve(8);
  solve.Problem().m_shQuickerMateDepth = 0;
  solve.SetPosition(source.get(), plies);
  THoldingHost host;
  solve.Problem().m_pHost = &host;
  TSolveControl& control = solve.Problem();
  for (int cycle = 0; cycle < 100; ++cycle) {
    control.ForceState(TSolveState::Run, control.Target());  // a new solve starts running
    host.Restart();
    // The first report comes from the driver, the next ones from workers.
    host.HoldAfter(1 + cycle % 6);
    std::atomic<bool> ended{false};
    std::vector<std::string> keys;
    std::int8_t result = -1;
    std::thread solver([&] {
      keys = solve.Solve(plies, &result);
      ended = true;
    });
    host.WaitForHoldOrEnd(ended);
    control.SetState(TSolveState::Pause, TARGET_ALL_THREADS);
    if (cycle % 4 == 1) {
      // A pause of one worker only, then of all again.
      control.SetState(TSolveState::Pause, 3);
      std::this_thread::yield();
      control.SetState(TSolveState::Pause, TARGET_ALL_THREADS);
    }
    host.Release();
    if (cycle % 3 == 0) {
      std::this_thread::yield();
      control.StopAll();  // a stop in the pause
    } else {
      host.HoldAfter(host.m_iReports.load() + cycle % 2);
      control.SetState(TSolveState::Run, TARGET_ALL_THREADS);
      host.WaitForHoldOrEnd(ended);
      control.StopAll();
      host.Release();
    }
    solver.join();
    EXPECT_TRUE(IsSubset(keys, expected)) << "cycle " << cycle;
    EXPECT_EQ(result, keys.empty() ? ROOT_NO_KEY : ROOT_KEY_FOUND) << "cycle " << cycle;
    if (HasFailure()) break;
  }
  control.ForceState(TSolveState::Run, control.Target());
  host.Restart();
  EXPECT_EQ(solve.Solve(plies), expected);
  solve.Problem().m_pHost = nullptr;
}

// Two manual requests in a row, the second saving the first as the state to
// return to: the workers serve them and the solve ends with every key.
TEST(FindMateRootMultithreaded, RequestsInARowAreServedAndTheSolveEnds) {
  const int plies = TMateInFour::kPlies;
  TMateInFour mate;
  ASSERT_TRUE(mate.m_Source.IsSetUp());
  TRootBoard& source = mate.m_Source;
  const std::vector<std::string>& expected = mate.m_vKeys;
  TThreadedProblem solve(4);
  solve.Problem().m_shQuickerMateDepth = 0;
  solve.SetPosition(source.get(), plies);
  THoldingHost host;
  solve.Problem().m_pHost = &host;
  TSolveControl& control = solve.Problem();
  host.HoldAfter(2);
  std::atomic<bool> ended{false};
  std::vector<std::string> keys;
  std::thread solver([&] {
    keys = solve.Solve(plies);
    ended = true;
  });
  host.WaitForHoldOrEnd(ended);
  control.PostRequest(TARGET_ALL_THREADS, FIRST_MOVE_REQUEST, 0, 1, TMove{});
  control.PostRequest(TARGET_ALL_THREADS, FIRST_MOVE_REQUEST, 0, 1, TMove{});
  host.Release();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!ended.load() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const bool endedInTime = ended.load();
  if (!endedInTime) control.StopAll();  // lets the test end to report the fault
  solver.join();
  EXPECT_TRUE(endedInTime) << "the workers kept serving the request";
  EXPECT_EQ(keys, expected);
  solve.Problem().m_pHost = nullptr;
}

// Before its workers start, the driver lets the serial root search a board
// below the root with the Black bishop lifted (one-colour play, which the
// heuristic choice allows); a key found so counts only when it mates with
// the bishop back too. Bb7 mates at once: the bishop on a5 stays on the
// other colour.
TEST(FindMateRootMultithreaded, TheOneColourTrialReportsKeysThatHoldWithTheBishop) {
  constexpr int kPlies = 13;
  TRootBoard source("k1B5/3N4/K7/b7/8/8/8/8 w", kPlies);
  ASSERT_TRUE(source.IsSetUp());
  UseSearchLayerHooks(source.get());
  const std::vector<std::string> shortKeys = refcheck::ReferenceKeys(source.get(), 3);
  ASSERT_FALSE(shortKeys.empty());
  for (const bool allSolutions : {false, true}) {
    TThreadedProblem solve(2, allSolutions);
    solve.SetPosition(source.get(), kPlies);
    TMultithreadedRootBoard* root = solve.Root();
    root->m_usRootPlies = kPlies + 2;
    WritableHeuristicSettings(root->m_pSearchContext->m_State.m_Plain).m_bRunPass2 = true;
    root->m_uiSpecialHeuristics = SH_ONECOLORPLAYPOSSIBLE;
    root->m_iHeuristicsKey = ComputeHeuristicsKey(root);
    root->m_ucSearchMode = 1;
    ASSERT_TRUE(IsOneColourTrialPossible(root)) << allSolutions;
    const TChessboard before = *root;
    TRootRequest request;
    request.m_Kind = TRootKind::Threaded;
    request.m_nPlies = kPlies;
    TMove list[MAX_MOVES + 32];
    int count = GenerateRootMoves(root, list);
    const int generated = count;
    TMoveVector found;
    found.m_bUnique = 1;
    // A first key ends a first-solution run; otherwise the keys leave the list.
    EXPECT_EQ(RunOneColourTrialBeforeWorkers(root, request, &found, list, count), !allSolutions) << allSolutions;
    ASSERT_FALSE(found.Empty()) << allSolutions;
    for (const TMove& m : found.m_vMoves) {
      const std::string key = movetest::MoveText(m);
      EXPECT_TRUE(std::find(shortKeys.begin(), shortKeys.end(), key) != shortKeys.end()) << key << ", " << allSolutions;
    }
    if (allSolutions) {
      EXPECT_EQ(count, generated - static_cast<int>(found.Size()));
    }
    // The bishop is back where it stood.
    EXPECT_EQ(std::memcmp(root->m_ucSquares, before.m_ucSquares, 64), 0) << allSolutions;
    EXPECT_EQ(root->m_ucFigureCounts[FC_BLACK_BISHOPS], 1) << allSolutions;
    EXPECT_EQ(root->m_uiSpecialHeuristics, before.m_uiSpecialHeuristics) << allSolutions;
  }
}

// A mate in six with three keys and no mate in five: deep enough for the
// workers' nodes nine plies from the end to read the hint-move queue. The
// reference's keys are worked out once.
constexpr const char* kDeepFen = "8/8/8/8/8/8/2k5/K6Q w";
constexpr int kDeepPlies = 11;

const std::vector<std::string>& DeepKeys() {
  static const std::vector<std::string> keys = [] {
    TRootBoard source(kDeepFen, kDeepPlies);
    UseSearchLayerHooks(source.get());
    return refcheck::ReferenceKeys(source.get(), kDeepPlies);
  }();
  return keys;
}

// A deep solve for all solutions with a hint-move queue, the workers sharing
// the moves still searched: once a key is found STOPRELAXHEURISTICSONFIRSTSOLUTION
// lets a worker take a move another worker is searching.
class TDeepSolve {
 public:
  explicit TDeepSolve(int threads) : m_Solve(threads), m_Source(kDeepFen, kDeepPlies) {
    m_pQueue = m_Solve.LendHintMoveQueue();
    m_Solve.Problem().m_bStopRelaxOnFirstSolution = 1;
    m_Solve.SetPosition(m_Source.get(), kDeepPlies);
  }
  TThreadedProblem& Solve() { return m_Solve; }
  const THintMoveQueue* Queue() const { return m_pQueue; }
  // No worker left a stop of its own line behind, and nothing was cut.
  void ExpectNoStopLeft(const std::string& where) {
    const TSolveControl& control = m_Solve.Problem();
    EXPECT_FALSE(control.State() == TSolveState::Stop && control.Target() != TARGET_ALL_THREADS) << where;
    EXPECT_EQ(control.m_bRootCut.load(), 0) << where;
  }

 private:
  TThreadedProblem m_Solve;
  TRootBoard m_Source;
  THintMoveQueue* m_pQueue = nullptr;
};

TEST(FindMateRootMultithreaded, DeepKeysMatchTheReferenceWithTheHintMoveQueue) {
  const std::vector<std::string>& expected = DeepKeys();
  ASSERT_EQ(expected.size(), 3u);
  for (const int threads : {1, 8}) {
    const std::string where = "threads " + std::to_string(threads);
    TDeepSolve deep(threads);
    ASSERT_NE(deep.Queue(), nullptr) << where;
    EXPECT_EQ(deep.Solve().Solve(kDeepPlies), expected) << where;
    for (const std::string& key : expected)
      EXPECT_TRUE(HintQueueContains(*deep.Queue(), movetest::ParseMove(key.c_str()))) << key << ", " << where;
    deep.ExpectNoStopLeft(where);
  }
}

int HelperAnalyses(const TChessProblem& problem) {
  return static_cast<int>(std::count_if(problem.m_RootTrace.m_vAnalyses.begin(), problem.m_RootTrace.m_vAnalyses.end(),
                                        [](const TRootAnalysisSpan& a) { return a.m_bHelper; }));
}

// More workers than the moves that keep them busy: once no move is left to
// take, the workers help on the moves still searched, and the keys stay the
// reference's.
TEST(FindMateRootMultithreaded, WorkersWithoutMovesHelpAndTheKeysStayTheReferences) {
  const std::vector<std::string>& expected = DeepKeys();
  const THelpAtOnce helpers;
  for (const int threads : {2, 4, 16}) {
    const std::string where = "threads " + std::to_string(threads);
    TDeepSolve deep(threads);
    deep.Solve().Problem().m_RootTrace.m_bOn = true;
    EXPECT_EQ(deep.Solve().Solve(kDeepPlies), expected) << where;
    deep.ExpectNoStopLeft(where);
    EXPECT_EQ(deep.Solve().Problem().m_nRootWorkersDone, threads) << where;
    if (threads >= 4) {
      EXPECT_GT(HelperAnalyses(deep.Solve().Problem()), 0) << where;
    }
    // What the helpers stored is exact: one worker solving again on it
    // finds the same keys.
    deep.Solve().SetThreads(1);
    deep.Solve().StartNextRun();
    EXPECT_EQ(deep.Solve().Solve(kDeepPlies), expected) << where << ", again on one thread";
  }
}

// A queen's mate in five, deep enough that the workers on one root move
// claim the moves of the nodes below its replies too: with the helpers
// joining at once the keys stay the reference's at every thread count.
TEST(FindMateRootMultithreaded, DeepClaimsKeepTheReferenceKeysOfAQueensMateInFive) {
  constexpr const char* kFen = "8/8/8/8/5k2/8/6K1/4Q3 w";
  constexpr int kPlies = 9;
  TRootBoard source(kFen, kPlies);
  ASSERT_TRUE(source.IsSetUp());
  UseSearchLayerHooks(source.get());
  const std::vector<std::string> expected = refcheck::ReferenceKeys(source.get(), kPlies);
  ASSERT_FALSE(expected.empty());
  const THelpAtOnce helpers;
  for (const int threads : {2, 4, 8, 16}) {
    TThreadedProblem solve(threads);
    solve.SetPosition(source.get(), kPlies);
    EXPECT_EQ(solve.Solve(kPlies), expected) << "threads " << threads;
  }
}

// Holds the first report that comes from a helper's line until released.
class THelperHoldingHost : public IEngineHost {
 public:
  void ReportProgress(TProgressSource* source, const TProgressSource*) override {
    const TChessboard* board = source != nullptr ? ReportedBoard(source) : nullptr;
    if (board == nullptr || board->m_pSearchContext == nullptr ||
        board->m_pSearchContext->m_State->m_Thread.m_ucHelperRank == 0 || m_bHeld.exchange(true))
      return;
    while (!m_bReleased.load()) std::this_thread::yield();
  }
  std::atomic<bool> m_bHeld{false};
  std::atomic<bool> m_bReleased{false};
};

// A stop while workers help ends every one of them with the solve: the
// solve returns, claims no key that is not one, and leaves every move a
// helper still searched undecided rather than answered; the register the
// cut lines leave gives the exact keys to a full solve.
TEST(FindMateRootMultithreaded, AStopEndsTheHelpersWithTheSolve) {
  const std::vector<std::string>& expected = DeepKeys();
  const THelpAtOnce helpers;
  TDeepSolve deep(16);
  THelperHoldingHost host;
  deep.Solve().Problem().m_pHost = &host;
  std::atomic<bool> ended{false};
  std::vector<std::string> keys;
  std::int8_t result = -1;
  std::thread solver([&] {
    keys = deep.Solve().Solve(kDeepPlies, &result);
    ended = true;
  });
  while (!host.m_bHeld.load() && !ended.load()) std::this_thread::yield();
  const bool held = host.m_bHeld.load();
  EXPECT_TRUE(held);
  deep.Solve().Problem().StopAll();
  host.m_bReleased = true;
  solver.join();
  deep.Solve().Problem().m_pHost = nullptr;
  EXPECT_TRUE(IsSubset(keys, expected));
  EXPECT_EQ(result, keys.empty() ? ROOT_NO_KEY : ROOT_KEY_FOUND);
  EXPECT_EQ(deep.Solve().Problem().m_nRootWorkersDone, 16);
  if (held && keys != expected) {
    EXPECT_EQ(deep.Solve().Problem().m_bRootCut.load(), 1);
  }
  TSolveControl& control = deep.Solve().Problem();
  control.ForceState(TSolveState::Run, control.Target());
  EXPECT_EQ(deep.Solve().Solve(kDeepPlies), expected);
}

// While it lives the driver's guard poll comes once an hour: a solve that
// ends within the tests' patience ended because the workers woke the driver.
class TNoGuardPoll {
 public:
  TNoGuardPoll() { SetRootPollStepForTesting(3600 * 1000); }
  ~TNoGuardPoll() { SetRootPollStepForTesting(-1); }
  TNoGuardPoll(const TNoGuardPoll&) = delete;
  TNoGuardPoll& operator=(const TNoGuardPoll&) = delete;
};

// Runs the solve on a thread of its own; true when it ended within a
// minute. A solve still running then is stopped, so that the test ends to
// report it.
template <typename TSolve>
bool EndsWithoutThePoll(TChessProblem& problem, TSolve solve) {
  std::atomic<bool> ended{false};
  std::thread solver([&] {
    solve();
    ended = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!ended.load() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const bool inTime = ended.load();
  if (!inTime) problem.StopAll();
  solver.join();
  return inTime;
}

// Without its poll the driver still learns that the last worker ended, in
// both modes and at every thread count, and the keys are the reference's.
TEST(FindMateRootMultithreaded, TheLastWorkersEndWakesTheDriver) {
  const THelpAtOnce helpers;
  const TNoGuardPoll noPoll;
  for (const TFixture& f : Fixtures()) {
    const int plies = 2 * f.moves - 1;
    TRootBoard source(f.fen, plies);
    ASSERT_TRUE(source.IsSetUp()) << f.name;
    UseSearchLayerHooks(source.get());
    for (const int threads : {2, 4, 8}) {
      for (const bool allSolutions : {true, false}) {
        const std::string where = std::string(f.name) + ", threads " + std::to_string(threads) +
                                  (allSolutions ? ", all solutions" : ", first solution");
        TThreadedProblem solve(threads, allSolutions);
        solve.SetPosition(source.get(), plies);
        std::vector<std::string> keys;
        ASSERT_TRUE(EndsWithoutThePoll(solve.Problem(), [&] { keys = solve.Solve(plies); })) << where;
        if (allSolutions) {
          EXPECT_EQ(keys, f.keys) << where;
        } else {
          EXPECT_EQ(keys.size(), f.keys.empty() ? 0u : 1u) << where;
          EXPECT_TRUE(IsSubset(keys, f.keys)) << where;
        }
        EXPECT_EQ(solve.Problem().m_nRootWorkersDone, threads) << where;
      }
    }
  }
}

// Holds the first report from a helper's line until the solve is stopped
// for every thread (half a minute at most, less than the tests' patience),
// and says whether the stop came.
class THelperHeldUntilStopHost : public IEngineHost {
 public:
  explicit THelperHeldUntilStopHost(const TSolveControl& control) : m_Control(control) {}
  void ReportProgress(TProgressSource* source, const TProgressSource*) override {
    const TChessboard* board = source != nullptr ? ReportedBoard(source) : nullptr;
    if (board == nullptr || board->m_pSearchContext == nullptr ||
        board->m_pSearchContext->m_State->m_Thread.m_ucHelperRank == 0 || m_bHeld.exchange(true))
      return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!m_Control.IsStoppedForAll() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_bStopCame = m_Control.IsStoppedForAll();
  }
  std::atomic<bool> m_bHeld{false};
  std::atomic<bool> m_bStopCame{false};

 private:
  const TSolveControl& m_Control;
};

// A helper searches on while the other workers decide every root move (it
// is held in its line): the last decision wakes the driver, which stops
// the helper, although no worker ended meanwhile and its poll is an hour
// away; the keys are the reference's.
TEST(FindMateRootMultithreaded, TheLastMoveDecidedWakesTheDriverToStopTheWorkersStillOnIt) {
  const std::vector<std::string>& expected = DeepKeys();
  const THelpAtOnce helpers;
  const TNoGuardPoll noPoll;
  TDeepSolve deep(16);
  THelperHeldUntilStopHost host(deep.Solve().Problem());
  deep.Solve().Problem().m_pHost = &host;
  std::vector<std::string> keys;
  EXPECT_TRUE(EndsWithoutThePoll(deep.Solve().Problem(), [&] { keys = deep.Solve().Solve(kDeepPlies); }));
  deep.Solve().Problem().m_pHost = nullptr;
  ASSERT_TRUE(host.m_bHeld.load()) << "no helper reported";
  EXPECT_TRUE(host.m_bStopCame.load()) << "the helper ended the solve, not the driver";
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(deep.Solve().Problem().m_bRootCut.load(), 0) << "every move was decided";
}

// A long problem's root moves are evaluated on the driver's threads, each
// move once, with the results of one thread; a short one's on one thread.
TEST(FindMateRootMultithreaded, TheDriversThreadsEvaluateTheRootMovesOfALongProblem) {
  for (const int plies : {9, 13}) {
    TThreadedProblem solve(8);
    TRootBoard source("r3k2r/pppq1ppp/2n2n2/3pp3/3PP3/2N2N2/PPPQ1PPP/R3K2R w", plies);
    ASSERT_TRUE(source.IsSetUp());
    solve.SetPosition(source.get(), plies);
    TMultithreadedRootBoard* root = solve.Root();
    EXPECT_EQ(RootEvaluationThreads(root), plies >= 13 ? 8 : 1) << plies;
    TMove list[MAX_MOVES + 32];
    const int count = GenerateRootMoves(root, list);
    ASSERT_GT(count, 8);
    std::vector<TRootMoveEvaluation> one;
    std::vector<TRootMoveEvaluation> many;
    ASSERT_TRUE(EvaluateRootMoves(root, list, count, false, false, 1, one));
    ASSERT_TRUE(EvaluateRootMoves(root, list, count, false, false, 8, many));
    ASSERT_EQ(many.size(), one.size());
    for (int i = 0; i < count; ++i) {
      const std::string where = movetest::MoveText(list[i]) + ", plies " + std::to_string(plies);
      EXPECT_TRUE(MovesEqual(many[i].m_Evaluation.m_Move, list[i])) << where;
      EXPECT_EQ(many[i].m_nAnswers, one[i].m_nAnswers) << where;
      EXPECT_EQ(many[i].m_Evaluation.m_nLegalReplies, one[i].m_Evaluation.m_nLegalReplies) << where;
    }
  }
}

// Holds the first worker whose line of a key reaches a node nine plies
// from the end, at that node's progress report, until the key is published
// (a minute at most).
class TProvenMoveHost : public IEngineHost {
 public:
  TProvenMoveHost(const std::vector<std::string>& keys, const THintMoveQueue* queue) : m_vKeys(keys), m_pQueue(queue) {}
  void ReportProgress(TProgressSource* source, const TProgressSource*) override {
    const TChessboard* board = source != nullptr ? ReportedBoard(source) : nullptr;
    if (board == nullptr || board->m_usPliesLeft != 9 || board->m_pSearchContext == nullptr) return;
    const std::string move = movetest::MoveText(board->m_pSearchContext->m_State->m_Root.m_CurrentRootMove);
    if (std::find(m_vKeys.begin(), m_vKeys.end(), move) == m_vKeys.end() || m_bHeld.exchange(true)) return;
    m_sHeldKey = move;
    const TMove key = movetest::ParseMove(move.c_str());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!HintQueueContains(*m_pQueue, key) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_bPublishedWhileHeld = HintQueueContains(*m_pQueue, key);
  }

  std::atomic<bool> m_bHeld{false};
  std::atomic<bool> m_bPublishedWhileHeld{false};
  std::string m_sHeldKey;  // read once the solve has ended

 private:
  std::vector<std::string> m_vKeys;
  const THintMoveQueue* m_pQueue;
};

// Two workers on one key: the one held in the key's line until the other
// has proven and published the key stops its line there, gives the move
// back and goes on, so the key is proven and reported once; the keys are
// still the reference's.
TEST(FindMateRootMultithreaded, AWorkerWhoseMoveAnotherProvesStopsItsLineAndGoesOn) {
  const std::vector<std::string>& expected = DeepKeys();
  TDeepSolve deep(2);
  ASSERT_NE(deep.Queue(), nullptr);
  // The workers share moves from the start.
  SetFirstSolutionFound(&deep.Solve().Problem());
  TProvenMoveHost host(expected, deep.Queue());
  deep.Solve().Problem().m_pHost = &host;
  {
    std::lock_guard lock(g_ReportedMutex);
    g_Reported.clear();
    g_EndReports = 0;
  }
  deep.Solve().Problem().m_pfnFoundText = &RecordReport;
  EXPECT_EQ(deep.Solve().Solve(kDeepPlies), expected);
  deep.Solve().Problem().m_pHost = nullptr;
  ASSERT_TRUE(host.m_bHeld.load());
  EXPECT_TRUE(host.m_bPublishedWhileHeld.load()) << host.m_sHeldKey;
  std::lock_guard lock(g_ReportedMutex);
  EXPECT_EQ(std::count(g_Reported.begin(), g_Reported.end(), host.m_sHeldKey), 1) << host.m_sHeldKey;
  deep.ExpectNoStopLeft("two workers");
}

// The serial root's problem: a plain start board, the register emptied at
// the start, so that the first pass searches (no quick pass before it).
class TSerialProblem {
 public:
  explicit TSerialProblem(bool allSolutions) {
    m_Problem.m_nModeBits = allSolutions ? MODE_ALL_SOLUTIONS : MODE_KEY_MOVE;
    m_Problem.m_Settings.m_bClearRegisterOnStartSolving = true;
    MakeStartBoard(&m_Problem, 1, 1);
    TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(&m_Problem);
    reg.SetSlotCount(0x4000);
    register_test::SetEntryQuota(reg, 1u << 16);
  }
  TChessboard* Board() { return m_Problem.m_pStartBoard; }
  TChessProblem& Problem() { return m_Problem; }
  void SetPosition(const TChessboard* source, int plies) {
    TChessboard* board = Board();
    TSearchContext* context = board->m_pSearchContext;
    *board = *source;
    board->m_pSearchContext = context;
    board->m_pProblem = &m_Problem;
    board->m_pParent = nullptr;
    board->m_usPliesLeft = board->m_usRootPlies = static_cast<std::uint16_t>(plies);
    m_Problem.m_nPlies = static_cast<std::uint16_t>(plies);
    UseSearchLayerHooks(board);
  }
  std::vector<std::string> Solve(int plies, std::uint32_t heuristics = 0) {
    TChessboard* board = Board();
    WritableHeuristicSettings(board->m_pSearchContext->m_State.m_Plain).m_bRunPass2 = true;
    board->m_uiSpecialHeuristics = heuristics;
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
    board->m_ucSearchMode = 1;
    TMoveList found;
    found.m_bUnique = 1;
    const std::int8_t r = SolveProblemRoot(board, plies, &found, false, false, true, false, true, 1);
    EXPECT_EQ(r, found.Empty() ? ROOT_NO_KEY : ROOT_KEY_FOUND);
    std::vector<std::string> keys;
    for (const TMove& m : found.m_vMoves) keys.push_back(movetest::MoveText(m));
    std::sort(keys.begin(), keys.end());
    return keys;
  }

 private:
  TChessProblem m_Problem;
};

// The dual fixture after the Black king's step that led to it: a root with
// a line above it, as the analysis of a position reached in play has.
constexpr const char* kBeforeTheDual = "8/4P3/7k/8/4B3/6B1/5Q2/7K b";
constexpr const char* kStepToTheDual = "h6g5";

// Both roots keep what solving their board cost under the move that led to
// it; a board at the top of its line keeps nothing.
TEST(RecordSolvedMoveBoard, BothRootsKeepTheCostOfTheBoardUnderTheMoveThatLedToIt) {
  constexpr int kPlies = 3;
  TRootBoard before(kBeforeTheDual, kPlies + 1);
  ASSERT_TRUE(before.IsSetUp());
  UseSearchLayerHooks(before.get());
  TChessboard* dual = movetest::PlayByHand(before.get(), kStepToTheDual);
  const std::vector<std::string> keys = refcheck::ReferenceKeys(dual, kPlies);
  ASSERT_EQ(keys, (std::vector<std::string>{"f2f4", "f2f5"}));
  const TMove step = movetest::ParseMove(kStepToTheDual);
  // The line above the root: its parent and the move from there.
  const auto putLineAbove = [&](TChessboard* root, bool withLine) {
    root->m_pParent = withLine ? before.get() : nullptr;
    root->m_LastMove = withLine ? step : TMove{};
  };
  const auto expectRecord = [&](TChessProblem& problem, bool withLine, const std::string& where) {
    const auto& nodes = problem.m_pSolveState->m_mapFirstMoveNodes;
    if (!withLine) {
      EXPECT_TRUE(nodes.empty()) << where;
      return;
    }
    ASSERT_EQ(nodes.size(), 1u) << where;
    const auto entry = nodes.find(MoveKey(step));
    ASSERT_NE(entry, nodes.end()) << where;
    EXPECT_GE(entry->second, 0) << where;
    EXPECT_LE(static_cast<std::uint64_t>(entry->second), problem.m_nNodeCount.load()) << where;
  };
  for (const bool withLine : {true, false}) {
    const std::string line = withLine ? "below a line" : "at the top of its line";
    TSerialProblem serial(true);
    serial.SetPosition(dual, kPlies);
    putLineAbove(serial.Board(), withLine);
    EXPECT_EQ(serial.Solve(kPlies), keys) << "serial, " << line;
    expectRecord(serial.Problem(), withLine, "serial, " + line);
    for (const int threads : {1, 4}) {
      const std::string where = "threads " + std::to_string(threads) + ", " + line;
      TThreadedProblem threaded(threads);
      threaded.SetPosition(dual, kPlies);
      putLineAbove(threaded.Root(), withLine);
      EXPECT_EQ(threaded.Solve(kPlies), keys) << where;
      expectRecord(threaded.Problem(), withLine, where);
    }
  }
}

// The queen mates on the eighth rank and beside the king, the key square b8
// gives the single-queen-mate trial its lines; White's king, whose moves
// come first in the list, has no key.
constexpr const char* kQueenMates = "k7/7Q/1K6/8/8/8/8/8 w";
constexpr int kQueenPlies = 5;

void UseQueenKeySquare(TChessboard* board) {
  TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  st.m_HeuristicLine.m_SingleQueenMate.m_uiSingleQueenMateSquares =
      0xFFFFFF00u | static_cast<std::uint32_t>(movetest::Sq("b8"));
  st.m_HeuristicLine.m_SingleQueenMate.m_ucSingleQueenMateIndex = 0;
  st.m_HeuristicLine.m_SingleQueenMate.m_cSingleQueenMateVariant = 0;
}

const std::vector<std::string>& QueenKeys() {
  static const std::vector<std::string> keys = [] {
    TRootBoard source(kQueenMates, kQueenPlies);
    UseSearchLayerHooks(source.get());
    return refcheck::ReferenceKeys(source.get(), kQueenPlies);
  }();
  return keys;
}

bool IsKingMove(const std::string& move) { return move.compare(0, 2, "b6") == 0; }

// A root worker runs the trial before it takes any root move: in a run for
// the first solution its key ends the solve although the king's moves,
// none of them a key, come first in the root list.
TEST(SingleQueenMateTrial, ItsKeyEndsAFirstSolutionRunBeforeAWorkerTakesAMove) {
  TRootBoard source(kQueenMates, 1);
  ASSERT_TRUE(source.IsSetUp());
  UseSearchLayerHooks(source.get());
  const std::vector<std::string> mates = refcheck::ReferenceKeys(source.get(), 1);
  ASSERT_FALSE(std::any_of(mates.begin(), mates.end(), IsKingMove));
  TThreadedProblem threaded(1, false);
  threaded.SetPosition(source.get(), 1);
  UseQueenKeySquare(threaded.Root());
  const std::vector<std::string> keys = threaded.Solve(1, nullptr, SH_SINGLEQUEENMATE);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_TRUE(std::find(mates.begin(), mates.end(), keys.front()) != mates.end()) << keys.front();
  EXPECT_EQ(threaded.Problem().m_nProgressCount.load(), 0u) << "no root move analysed";
}

// In a run for all solutions the trial's keys join those the passes find
// after it: the reference's key set, king moves included, in both roots and
// with several workers, each trying its share of the queen's moves.
TEST(SingleQueenMateTrial, ItsKeysJoinTheOthersOfAnAllSolutionsRunInBothRoots) {
  const std::vector<std::string>& expected = QueenKeys();
  ASSERT_TRUE(std::any_of(expected.begin(), expected.end(), IsKingMove));
  TRootBoard source(kQueenMates, kQueenPlies);
  ASSERT_TRUE(source.IsSetUp());
  TSerialProblem serial(true);
  serial.SetPosition(source.get(), kQueenPlies);
  UseQueenKeySquare(serial.Board());
  EXPECT_EQ(serial.Solve(kQueenPlies, SH_SINGLEQUEENMATE), expected) << "serial";
  for (const int threads : {1, 8}) {
    const std::string where = "threads " + std::to_string(threads);
    TThreadedProblem threaded(threads);
    threaded.SetPosition(source.get(), kQueenPlies);
    UseQueenKeySquare(threaded.Root());
    std::int8_t result = 0;
    EXPECT_EQ(threaded.Solve(kQueenPlies, &result, SH_SINGLEQUEENMATE), expected) << where;
    EXPECT_EQ(threaded.Problem().m_bRootCut.load(), 0) << where;
  }
}

// A forced-mate root that claims a proof for every move it is asked, as one
// whose reply filter dropped Black's only defence would: both roots search
// each claim again with every reply and report the reference's keys only.
std::atomic<int> g_ForcedMateClaims{0};
std::uint8_t ClaimEveryMove(TChessboard*, TMove) {
  ++g_ForcedMateClaims;
  return 1;
}
std::uint8_t NoNestedMate(TChessboard*, std::uint16_t) { return 0; }
constexpr TForcedMateRootHooks kClaimingForcedMateRoot{.RunFindForcedMateRoot = ClaimEveryMove,
                                                       .RunFindForcedMateRootLogged = ClaimEveryMove,
                                                       .FindMateByChecksNested = NoNestedMate,
                                                       .FindForcedMateNested = NoNestedMate,
                                                       .FindForcedMateAfterReply = NoNestedMate};

TEST(ForcedMateRootClaims, AreRefusedByTheVerificationInBothRoots) {
  constexpr int kPlies = 5;
  for (const char* fen : {"6N1/8/1P6/8/8/B7/7p/k3K2R w", "k7/P7/1BR5/8/7K/8/8/8 w", "7B/8/8/8/4RR1K/8/5p2/5k2 w"}) {
    TRootBoard source(fen, kPlies);
    ASSERT_TRUE(source.IsSetUp()) << fen;
    UseSearchLayerHooks(source.get());
    const std::vector<std::string> expected = refcheck::ReferenceKeys(source.get(), kPlies);
    g_ForcedMateClaims = 0;
    TSerialProblem serial(true);
    serial.SetPosition(source.get(), kPlies);
    serial.Board()->m_pSearchContext->m_Hooks.m_pForcedMateRoot = &kClaimingForcedMateRoot;
    EXPECT_EQ(serial.Solve(kPlies, SH_FINDFORCEDMATE), expected) << fen << ", serial";
    EXPECT_GT(g_ForcedMateClaims.load(), 0) << fen << ", serial";
    for (const int threads : {1, 4}) {
      g_ForcedMateClaims = 0;
      TThreadedProblem threaded(threads);
      threaded.SetPosition(source.get(), kPlies);
      threaded.Root()->m_pSearchContext->m_Hooks.m_pForcedMateRoot = &kClaimingForcedMateRoot;
      EXPECT_EQ(threaded.Solve(kPlies, nullptr, SH_FINDFORCEDMATE), expected) << fen << ", " << threads << " threads";
      EXPECT_GT(g_ForcedMateClaims.load(), 0) << fen << ", " << threads << " threads";
    }
  }
}

// A forced-mate root that proves nothing: while the forced-mate search is in
// the word a pass is its alone, so no move reaches the generic node under
// that word; the moves wait for the later passes, which find the
// reference's keys.
std::atomic<int> g_ForcedMateTries{0};
std::atomic<int> g_GenericUnderForcedMate{0};
std::uint8_t ProveNothing(TChessboard*, TMove) {
  ++g_ForcedMateTries;
  return 0;
}
TReplyScore CountGenericUnderForcedMate(TChessboard* node, int count, TMove*) {
  if ((node->m_uiSpecialHeuristics & SH_FINDFORCEDMATE) != 0 && !IsVerifyingKey(node)) ++g_GenericUnderForcedMate;
  return {TReplyVerdict::Kept, count};
}
constexpr TForcedMateRootHooks kUnprovingForcedMateRoot{.RunFindForcedMateRoot = ProveNothing,
                                                        .RunFindForcedMateRootLogged = ProveNothing,
                                                        .FindMateByChecksNested = NoNestedMate,
                                                        .FindForcedMateNested = NoNestedMate,
                                                        .FindForcedMateAfterReply = NoNestedMate};
THeuristicsEntry CountingEntry() {
  THeuristicsEntry entry = PassThroughHeuristicsEntry();
  for (auto& forms : entry.ScoreBlackReplies)
    for (TScoreBlackReplies& score : forms) score = CountGenericUnderForcedMate;
  return entry;
}

TEST(ForcedMatePasses, LeaveAMoveTheyDoNotProveToTheLaterPassesInBothRoots) {
  constexpr int kPlies = 5;
  static const THeuristicsEntry kEntry = CountingEntry();
  for (const char* fen : {"6N1/8/1P6/8/8/B7/7p/k3K2R w", "k7/P7/1BR5/8/7K/8/8/8 w"}) {
    TRootBoard source(fen, kPlies);
    ASSERT_TRUE(source.IsSetUp()) << fen;
    UseSearchLayerHooks(source.get());
    const std::vector<std::string> expected = refcheck::ReferenceKeys(source.get(), kPlies);
    const auto install = [](TChessboard* board) {
      board->m_pSearchContext->m_Hooks.m_pForcedMateRoot = &kUnprovingForcedMateRoot;
      board->m_pSearchContext->m_Hooks.m_pHeuristics = &kEntry;
      g_ForcedMateTries = 0;
      g_GenericUnderForcedMate = 0;
    };
    TSerialProblem serial(true);
    serial.SetPosition(source.get(), kPlies);
    install(serial.Board());
    EXPECT_EQ(serial.Solve(kPlies, SH_FINDFORCEDMATE), expected) << fen << ", serial";
    EXPECT_GT(g_ForcedMateTries.load(), 0) << fen << ", serial";
    EXPECT_EQ(g_GenericUnderForcedMate.load(), 0) << fen << ", serial";
    for (const int threads : {1, 4}) {
      TThreadedProblem threaded(threads);
      threaded.SetPosition(source.get(), kPlies);
      install(threaded.Root());
      EXPECT_EQ(threaded.Solve(kPlies, nullptr, SH_FINDFORCEDMATE), expected) << fen << ", " << threads << " threads";
      EXPECT_GT(g_ForcedMateTries.load(), 0) << fen << ", " << threads << " threads";
      EXPECT_EQ(g_GenericUnderForcedMate.load(), 0) << fen << ", " << threads << " threads";
    }
  }
}

// The sea-snake wait of a worker about to step to its next level, on a
// table of two open moves, each taken once; the first is still held by the
// other worker, so no analysis of it has ended.
class TWaitingWorker {
 public:
  TWaitingWorker() : m_Solve(2) {
    m_Solve.SetPosition(m_Mate.m_Source.get(), TMateInFour::kPlies);
    TMultithreadedRootBoard* driver = m_Solve.Root();
    TMove moves[MAX_MOVES];
    const int n = GenerateWhiteFigureMoves(driver, driver->WhiteKingSquare(), moves);
    EXPECT_GE(n, 2);
    {
      std::lock_guard lock(driver->m_csRootTable);
      for (int i = 0; i < 2; ++i) {
        driver->m_vecRootMoves.Add(moves[i]);
        driver->m_vecRootResults.push_back(static_cast<std::uint8_t>(TRootTableEntry::Open));
        driver->m_vecRootTaken.push_back(1);
        driver->m_vecRootBusy.push_back(static_cast<std::uint8_t>(1 - i));
        driver->m_vecRootHelpers.push_back(0);
        driver->m_vecRootHeldSince.push_back(0);
      }
    }
    for (int i = 0; i < 2; ++i) {
      m_Workers.push_back(std::make_unique<TFindMateRootThreadParams>(driver));
      StateOf(m_Workers.back()->m_pBoard).m_Thread.m_shSlotId = static_cast<std::int16_t>(i);
      m_Workers.back()->m_pBoard->m_pProblem = &m_Solve.Problem();
      driver->m_vecWorkers.push_back(m_Workers.back().get());
    }
  }
  ~TWaitingWorker() { m_Solve.Root()->m_vecWorkers.clear(); }
  TWaitingWorker(const TWaitingWorker&) = delete;
  TWaitingWorker& operator=(const TWaitingWorker&) = delete;

  TChessProblem& Problem() { return m_Solve.Problem(); }
  TMultithreadedRootBoard* Driver() { return m_Solve.Root(); }
  TFindMateRootThreadParams& Worker(int i) { return *m_Workers[static_cast<std::size_t>(i)]; }

  // The first worker's wait on a thread of its own: whether it still waits
  // once `waiting` is done, and what it answers once `ending` is done.
  struct TOutcome {
    bool waitedFirst = false;
    bool ended = false;  // within the test's patience
    bool result = false;
  };
  template <typename TWaiting, typename TEnding>
  TOutcome Run(TWaiting waiting, TEnding ending) {
    TOutcome outcome;
    std::atomic<bool> done{false};
    std::atomic<bool> result{false};
    waiting();
    std::thread waiter([&] {
      result = WaitForFinishedAnalyses(&Worker(0));
      done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    outcome.waitedFirst = !done.load();
    ending();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done.load() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    outcome.ended = done.load();
    if (!outcome.ended) Problem().StopAll();  // lets the test end to report the hang
    waiter.join();
    outcome.result = result.load();
    return outcome;
  }

 private:
  TMateInFour m_Mate;
  TThreadedProblem m_Solve;
  std::vector<std::unique_ptr<TFindMateRootThreadParams>> m_Workers;
};

TEST(SeaSnakeWait, WaitsForAnEndedAnalysisOfEveryOpenMoveAndEndsOnAStop) {
  auto nothing = [](TWaitingWorker&) {};
  const struct {
    const char* what;
    void (*waiting)(TWaitingWorker&);  // done before the wait: it still waits
    void (*ending)(TWaitingWorker&);   // done during the wait: it ends
    bool goesOn;                       // the worker goes on (true) or ends (false)
  } cases[] = {
      {"the held analysis ends", nothing,
       [](TWaitingWorker& w) {
         std::lock_guard lock(w.Driver()->m_csRootTable);
         w.Driver()->m_vecRootBusy[0] = 0;
       },
       true},
      {"a pause, then a stop", [](TWaitingWorker& w) { w.Problem().SetState(TSolveState::Pause, TARGET_ALL_THREADS); },
       [](TWaitingWorker& w) { w.Problem().StopAll(); }, false},
      {"a stop aimed at the worker", nothing, [](TWaitingWorker& w) { w.Problem().SetState(TSolveState::Stop, 0); },
       false},
      {"a stop aimed at the other worker, then the time limit",
       [](TWaitingWorker& w) { w.Problem().SetState(TSolveState::Stop, 1); },
       [](TWaitingWorker& w) {
         w.Problem().ForceState(TSolveState::Run, TARGET_ALL_THREADS);
         SetSolveDeadline(&w.Problem(), 0, 0, nullptr);
       },
       false},
      // A request for the lines with at least 3 plies left is served below
      // the root; one above the root's 7 plies is the root's to serve.
      {"a request for the root",
       [](TWaitingWorker& w) { w.Problem().PostRequest(TARGET_ALL_THREADS, 3, 0, 1, TMove{}); },
       [](TWaitingWorker& w) { w.Problem().PostRequest(TARGET_ALL_THREADS, 8, 0, 1, TMove{}); }, true},
      {"the other worker ends", nothing, [](TWaitingWorker& w) { w.Worker(1).m_bEnded = true; }, true},
      {"a first solution: nothing is relaxed", nothing,
       [](TWaitingWorker& w) { w.Problem().m_bFirstSolutionFound = true; }, true},
  };
  for (const auto& c : cases) {
    TWaitingWorker w;
    ASSERT_NE(SolveControlOf(w.Worker(0).m_pBoard), nullptr);
    ASSERT_EQ(MinFinishedAnalyses(w.Driver()), 0);
    const TWaitingWorker::TOutcome outcome = w.Run([&] { c.waiting(w); }, [&] { c.ending(w); });
    EXPECT_TRUE(outcome.waitedFirst) << c.what;
    EXPECT_TRUE(outcome.ended) << c.what << ": the wait hangs";
    EXPECT_EQ(outcome.result, c.goesOn) << c.what;
  }
}

// The only worker left, or the only one started, waits on nobody.
TEST(SeaSnakeWait, TheOnlyWorkerNeverWaits) {
  for (const bool started : {true, false}) {
    TWaitingWorker w;
    if (started)
      w.Driver()->m_vecWorkers.pop_back();
    else
      w.Worker(1).m_bEnded = true;  // as the driver marks a worker whose thread did not start
    const TWaitingWorker::TOutcome outcome = w.Run([] {}, [] {});
    EXPECT_FALSE(outcome.waitedFirst) << started;
    EXPECT_TRUE(outcome.result) << started;
  }
}

// Under SH_SEASNAKE (switched on, so that the preparation keeps it) every
// no-mate at the root is doubtful, so every worker steps to the next level
// and waits there for the others' analyses: on one to eight workers the
// solve ends with the reference's keys, and a stop during the waits ends it
// too.
TEST(SeaSnakeWait, SolvesUnderTheSeaSnakeEndWithTheReferenceKeys) {
  const int plies = TMateInFour::kPlies;
  TMateInFour mate;
  ASSERT_TRUE(mate.m_Source.IsSetUp());
  for (const int threads : {1, 2, 4, 8}) {
    TThreadedProblem solve(threads);
    solve.SetPosition(mate.m_Source.get(), plies);
    SwitchOnSpecialHeuristics(&solve.Problem(), SH_SEASNAKE);
    EXPECT_EQ(solve.Solve(plies, nullptr, SH_SEASNAKE), mate.m_vKeys) << threads << " workers";
  }
  // The stop lands once the first, second or third worker report is made:
  // the workers run, some of them in the wait.
  for (const int reports : {1, 2, 3}) {
    TThreadedProblem solve(4);
    solve.SetPosition(mate.m_Source.get(), plies);
    SwitchOnSpecialHeuristics(&solve.Problem(), SH_SEASNAKE);
    THoldingHost host;
    solve.Problem().m_pHost = &host;
    host.HoldAfter(reports);
    std::atomic<bool> ended{false};
    std::vector<std::string> keys;
    std::thread solver([&] {
      keys = solve.Solve(plies, nullptr, SH_SEASNAKE);
      ended = true;
    });
    host.WaitForHoldOrEnd(ended);
    solve.Problem().StopAll();
    host.Release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ended.load() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool endedInTime = ended.load();
    solver.join();
    solve.Problem().m_pHost = nullptr;
    EXPECT_TRUE(endedInTime) << "stop at report " << reports + 1;
    EXPECT_TRUE(IsSubset(keys, mate.m_vKeys)) << "stop at report " << reports + 1;
  }
}

// The driver starts the forced mate's initial pass under the wider edge
// heuristic before its workers take a move, as the serial root does before
// its first pass: every node of a pass under heuristics sees the word the
// pass left (here marked by a stand-in of the pass).
std::atomic<int> g_EdgePassStarts{0};
std::atomic<int> g_NodesUnderHeuristics{0};
std::atomic<int> g_NodesWithoutThePass{0};
bool MarkInitialEdgePass(TChessboard* board) {
  ++g_EdgePassStarts;
  board->m_uiSpecialHeuristics |= SH_KEEPKINGWITHINEXTEDGE;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  return true;
}
TReplyScore NoteTheNodesWord(TChessboard* node, int count, TMove*) {
  if (node->m_uiSpecialHeuristics != 0 && !IsVerifyingKey(node)) {
    ++g_NodesUnderHeuristics;
    if ((node->m_uiSpecialHeuristics & SH_KEEPKINGWITHINEXTEDGE) == 0) ++g_NodesWithoutThePass;
  }
  return {TReplyVerdict::Kept, count};
}

TEST(InitialEdgePass, BothRootsStartItBeforeTheirFirstPass) {
  constexpr int kPlies = 5;
  static const TRelaxationHooks kRelaxation = [] {
    TRelaxationHooks hooks = RelaxationNotInstalled();
    hooks.RelaxKingEdgeHeuristics = MarkInitialEdgePass;
    return hooks;
  }();
  static const THeuristicsEntry kEntry = [] {
    THeuristicsEntry entry = PassThroughHeuristicsEntry();
    for (auto& forms : entry.ScoreBlackReplies)
      for (TScoreBlackReplies& score : forms) score = NoteTheNodesWord;
    return entry;
  }();
  TRootBoard source("k7/P7/1BR5/8/7K/8/8/8 w", kPlies);
  ASSERT_TRUE(source.IsSetUp());
  UseSearchLayerHooks(source.get());
  const std::vector<std::string> expected = refcheck::ReferenceKeys(source.get(), kPlies);
  const auto install = [](TChessboard* board) {
    board->m_pSearchContext->m_Hooks.m_pRelaxation = &kRelaxation;
    board->m_pSearchContext->m_Hooks.m_pHeuristics = &kEntry;
    g_EdgePassStarts = 0;
    g_NodesUnderHeuristics = 0;
    g_NodesWithoutThePass = 0;
  };
  const auto check = [&](const std::string& root) {
    EXPECT_EQ(g_EdgePassStarts.load(), 1) << root;
    EXPECT_GT(g_NodesUnderHeuristics.load(), 0) << root;
    EXPECT_EQ(g_NodesWithoutThePass.load(), 0) << root;
  };
  TSerialProblem serial(true);
  serial.SetPosition(source.get(), kPlies);
  install(serial.Board());
  EXPECT_EQ(serial.Solve(kPlies, SH_KEEPKINGONTHEEDGE), expected);
  check("serial");
  for (const int threads : {1, 4}) {
    TThreadedProblem threaded(threads);
    threaded.SetPosition(source.get(), kPlies);
    install(threaded.Root());
    EXPECT_EQ(threaded.Solve(kPlies, nullptr, SH_KEEPKINGONTHEEDGE), expected) << threads << " threads";
    check(std::to_string(threads) + " threads");
  }
}

// A lone White queen against Black figures of which the root found one rook
// locked, and nothing else: the driver keeps the deeper nodes on their
// worker's thread (one multithreading level). Any other locked figure, or a
// second White figure, leaves the levels as set.
std::uint8_t g_Locked[4] = {};
void CountTheTestsLocked(const TChessboard*, std::uint8_t* out) { std::copy(g_Locked, g_Locked + 4, out); }

TEST(LockedRookAgainstTheQueen, KeepsOneMultithreadingLevel) {
  constexpr int kPlies = 5;
  static const THeuristicChoiceHooks kChoice = [] {
    THeuristicChoiceHooks hooks = HeuristicChoiceStandIns();
    hooks.CountBlackFiguresLockedAtRoot = CountTheTestsLocked;
    return hooks;
  }();
  const struct {
    const char* what;
    const char* fen;
    std::array<std::uint8_t, 4> locked;
    int levels;
  } cases[] = {
      {"one rook locked", "k7/1r6/2K5/8/8/8/8/7Q w", {0, 1, 0, 0}, 1},
      {"a knight locked beside it", "k7/1r6/2K5/8/8/8/8/6nQ w", {0, 1, 0, 1}, 2},
      {"nothing locked", "k7/1r6/2K5/8/8/8/8/7Q w", {0, 0, 0, 0}, 2},
      {"a White rook beside the queen", "k7/1r6/2K5/8/8/8/8/6RQ w", {0, 1, 0, 0}, 2},
  };
  for (const auto& c : cases) {
    TRootBoard source(c.fen, kPlies);
    ASSERT_TRUE(source.IsSetUp()) << c.what;
    UseSearchLayerHooks(source.get());
    const std::vector<std::string> expected = refcheck::ReferenceKeys(source.get(), kPlies);
    std::copy(c.locked.begin(), c.locked.end(), g_Locked);
    TThreadedProblem threaded(2);
    threaded.SetPosition(source.get(), kPlies);
    threaded.Root()->m_pSearchContext->m_Hooks.m_pHeuristicChoice = &kChoice;
    threaded.Problem().m_nMultithreadingLevels = 2;
    // A word under which the passes run with heuristics (the pass-through entry prunes nothing).
    EXPECT_EQ(threaded.Solve(kPlies, nullptr, SH_KEEPKINGONTHEEDGE), expected) << c.what;
    EXPECT_EQ(threaded.Problem().m_nMultithreadingLevels, c.levels) << c.what;
  }
  std::fill(g_Locked, g_Locked + 4, 0);
}

TEST(FindMateRootMultithreaded, ProgressLineOverwritesItself) {
  char text[96];
  FormatRootProgressLine(text, sizeof text, 12, false, 5);
  EXPECT_STREQ(text, "12... 5 sec(s)...     \r");
  FormatRootProgressLine(text, sizeof text, 3, true, 61);
  EXPECT_STREQ(text, "3(m)... 61 sec(s)...     \r");
}

}  // namespace
