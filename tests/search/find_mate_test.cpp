// The generic mate search node and the single-thread root loop against the
// minimax reference: same answer on random positions, same key moves at
// the root, and composed fixtures whose keys the reference confirms.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "board/heuristics_key.h"
#include "board/solve_control.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "platform/engine_host.h"
#include "problem/chess_problem.h"
#include "problem/heuristic_snapshot.h"
#include "reference_check.h"
#include "register_test_support.h"
#include "search/find_mate.h"
#include "search/find_mate_root.h"
#include "search/node_control.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

// The node without special heuristics, as the pass without them runs it.
TNodeResult SearchWithoutHeuristics(TChessboard* b) {
  const std::uint8_t mode = b->m_ucSearchMode;
  b->m_ucSearchMode = 2;
  const TNodeResult result = FindMate(b, true);
  b->m_ucSearchMode = mode;
  return result;
}

bool NodeMates(TChessboard* b) {
  const TNodeResult result = SearchWithoutHeuristics(b);
  // The moves log changes nothing but what is written.
  b->m_ucSearchMode = 2;
  const TNodeResult logged = FindMate<0, true, true>(b, true);
  EXPECT_EQ(logged, result) << matepos::Describe(b);
  b->m_ucSearchMode = 1;
  // Without heuristics nothing is doubtful and nothing repeats this early.
  EXPECT_TRUE(result == TNodeResult::Mate || result == TNodeResult::NoMate)
      << static_cast<int>(result) << " " << matepos::Describe(b);
  return result == TNodeResult::Mate;
}

using materef::ReferenceMates;

TEST(FindMate, AgreesWithTheReferenceUpToTwoMoves) {
  const int mates = refcheck::Run({NodeMates, ReferenceMates, {1, 3, 3}, 600, 4242, {}});
  EXPECT_GT(mates, 600 / refcheck::kScale / 3);
}

TEST(FindMate, AgreesWithTheReferenceInThreeMoves) {
  const int mates = refcheck::Run({NodeMates, ReferenceMates, {5, 5, 5}, 300, 777, matepos::kLightMaterial});
  EXPECT_GT(mates, 300 / refcheck::kScale / 3);
}

// Below a deep root the node stores its answers in the temporary register
// and answers from it on the next visit: both answers agree with the
// reference, in the pass without heuristics and in the quick pass.
TEST(FindMate, RegisterAnswersAgreeWithTheReference) {
  TChessProblem problem;
  TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(&problem);
  reg.SetSlotCount(0x4000);
  register_test::SetEntryQuota(reg, 1u << 20);
  matepos::TMatePositionSource source(6060, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  const int count = 200 / refcheck::kScale;
  for (int i = 0; i < count; ++i) {
    const int plies = i % 2 == 0 ? 5 : 3;
    TChessboard* b = source.Next(root, plies);
    const bool expected = materef::WhiteMatesWithin(b, plies);
    b->m_pProblem = &problem;
    b->m_usRootPlies = 11;
    for (const std::uint8_t mode : {std::uint8_t{2}, std::uint8_t{1}, std::uint8_t{2}}) {
      b->m_ucSearchMode = mode;
      const TNodeResult result = FindMate(b, true);
      EXPECT_EQ(result, expected ? TNodeResult::Mate : TNodeResult::NoMate)
          << matepos::Describe(b) << ", mode " << int{mode};
    }
    b->m_ucSearchMode = 1;
    b->m_pProblem = nullptr;
  }
  EXPECT_GT(reg.GetElementsIn(), 0u);
}

// In the defence analysis a mate that the register holds counts only when
// the position's cost is known, and then that cost is counted; otherwise
// the node searches. The planted entry claims a mate where there is none,
// so the answer shows which way the node went.
TEST(FindMate, ARegisterMateCountsInTheDefenceAnalysisOnlyWithItsCost) {
  enum TCost { kNoCost, kCost, kCostOfOtherKey };
  struct TCase {
    const char* name;
    bool analysis;
    TCost cost;
    TNodeResult result;
    std::uint64_t counted;
  };
  const TCase cases[] = {
      {"outside the analysis", false, kNoCost, TNodeResult::Mate, 0},
      {"cost not known", true, kNoCost, TNodeResult::NoMate, 0},
      {"cost known under another key", true, kCostOfOtherKey, TNodeResult::NoMate, 0},
      {"cost known", true, kCost, TNodeResult::Mate, 1234},
  };
  for (const TCase& c : cases) {
    TChessProblem problem;
    TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(&problem);
    reg.SetSlotCount(0x4000);
    register_test::SetEntryQuota(reg, 1u << 16);
    // King and knight never mate.
    TRootBoard root("k7/8/8/8/8/8/8/KN6 w", 5);
    ASSERT_TRUE(root.IsSetUp());
    TChessboard* b = root.get();
    UseSearchLayerHooks(b);
    b->m_pProblem = &problem;
    b->m_usRootPlies = 11;
    b->m_ucSearchMode = 2;
    ASSERT_EQ(reg.Insert(5, b, true), 1u) << c.name;
    if (c.cost != kNoCost)
      RecordSolvedPositionCost(&problem, 5, b, b->m_uiSpecialHeuristics,
                               b->m_iHeuristicsKey + (c.cost == kCostOfOtherKey ? 1 : 0), 1234);
    problem.m_bDefenceAnalysis = c.analysis ? 1 : 0;
    EXPECT_EQ(FindMate(b, true), c.result) << c.name;
    EXPECT_EQ(problem.m_nNodeCount.load(), c.counted) << c.name;
    b->m_ucSearchMode = 1;
    b->m_pProblem = nullptr;
  }
}

// The same rule in the Black half: a reply after which the register holds a
// mate is answered by it in the defence analysis only with its cost known.
// Every reply of the bare king is planted as a mate that is not one.
TEST(FindMate, ARegisterMateAfterAReplyCountsInTheDefenceAnalysisOnlyWithItsCost) {
  const char* const afterReplies[] = {"8/k7/8/8/8/8/8/KN6 w", "8/1k6/8/8/8/8/8/KN6 w", "1k6/8/8/8/8/8/8/KN6 w"};
  struct TCase {
    const char* name;
    bool analysis;
    bool costKnown;
    TNodeResult result;
    std::uint64_t counted;
  };
  const TCase cases[] = {
      {"outside the analysis", false, false, TNodeResult::Mate, 0},
      {"cost not known", true, false, TNodeResult::NoMate, 0},
      {"cost known", true, true, TNodeResult::Mate, 3 * 50},
  };
  for (const TCase& c : cases) {
    TChessProblem problem;
    TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(&problem);
    reg.SetSlotCount(0x4000);
    register_test::SetEntryQuota(reg, 1u << 16);
    TRootBoard root("k7/8/8/8/8/8/8/KN6 b", 6);
    ASSERT_TRUE(root.IsSetUp());
    TChessboard* b = root.get();
    UseSearchLayerHooks(b);
    b->m_pProblem = &problem;
    b->m_usRootPlies = 11;
    b->m_ucSearchMode = 2;
    for (const char* fen : afterReplies) {
      TRootBoard after(fen, 5);
      ASSERT_TRUE(after.IsSetUp()) << fen;
      TChessboard* a = after.get();
      a->m_ucSearchMode = 2;
      ASSERT_EQ(reg.Insert(5, a, true), 1u) << fen;
      // The reply keeps the node's heuristics.
      if (c.costKnown) RecordSolvedPositionCost(&problem, 5, a, b->m_uiSpecialHeuristics, b->m_iHeuristicsKey, 50);
    }
    problem.m_bDefenceAnalysis = c.analysis ? 1 : 0;
    EXPECT_EQ((FindMateBlackToMove<0, false>(b)), c.result) << c.name;
    EXPECT_EQ(problem.m_nNodeCount.load(), c.counted) << c.name;
    b->m_ucSearchMode = 1;
    b->m_pProblem = nullptr;
  }
}

TEST(FindMate, WithoutRegisterProbesNamesItsMatingMove) {
  matepos::TMatePositionSource source(515);
  matepos::TMatePositionSource light(516, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  const int count = 150 / refcheck::kScale;
  for (int i = 0; i < count; ++i) {
    const int plies = 1 + 2 * (i % 3);
    TChessboard* b = plies == 5 ? light.Next(root, plies) : source.Next(root, plies);
    const std::vector<std::string> keys = refcheck::ReferenceKeys(b, plies);
    TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
    st.m_Line.m_MatingMove = TMove{};
    b->m_ucSearchMode = 2;
    const TNodeResult result = FindMateWithoutRegisterProbes(b, true);
    b->m_ucSearchMode = 1;
    ASSERT_EQ(result, keys.empty() ? TNodeResult::NoMate : TNodeResult::Mate) << matepos::Describe(b);
    if (result == TNodeResult::Mate) {
      const std::string move = movetest::MoveText(st.m_Line.m_MatingMove);
      EXPECT_NE(std::find(keys.begin(), keys.end(), move), keys.end()) << move << " " << matepos::Describe(b);
    }
  }
}

// The root loop in all-solutions mode without special heuristics; the
// quick pass runs first unless resetRegister (with the problem's setting
// ClearRegisterOnStartSolving) makes the first pass a full one.
std::vector<std::string> RootKeys(TChessboard* b, int plies, bool resetRegister, std::int8_t* result = nullptr) {
  TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
  WritableHeuristicSettings(st).m_bRunPass2 = true;
  b->m_uiSpecialHeuristics = 0;
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
  TMoveList found;
  found.m_bUnique = 1;
  const std::int8_t r = FindMateRoot(b, plies, &found, false, resetRegister);
  if (result != nullptr) *result = r;
  EXPECT_EQ(r, found.Empty() ? ROOT_NO_KEY : ROOT_KEY_FOUND);
  std::vector<std::string> keys;
  for (const TMove& m : found.m_vMoves) keys.push_back(movetest::MoveText(m));
  std::sort(keys.begin(), keys.end());
  return keys;
}

TEST(FindMateRoot, FindsTheReferenceKeysOnRandomPositions) {
  matepos::TMatePositionSource source(9001);
  matepos::TMatePositionSource light(9002, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  const int count = 300 / refcheck::kScale;
  int withKeys = 0;
  for (int i = 0; i < count; ++i) {
    const int plies = 1 + 2 * (i % 3);
    TChessboard* b = plies == 5 ? light.Next(root, plies) : source.Next(root, plies);
    const std::string where = matepos::Describe(b) + ", plies " + std::to_string(plies);
    const TChessboard before = *b;
    const std::vector<std::string> expected = refcheck::ReferenceKeys(b, plies);
    const std::vector<std::string> keys = RootKeys(b, plies, (i & 1) != 0);
    EXPECT_EQ(keys, expected) << where;
    EXPECT_EQ(std::memcmp(before.m_ucSquares, b->m_ucSquares, 64), 0) << where;
    withKeys += !expected.empty();
    if (keys != expected) break;
  }
  EXPECT_GT(withKeys, count / 10);
}

struct TFixture {
  const char* name;
  const char* fen;
  const char* lastMove;  // a Black double step played first, or null
  int moves;
  std::vector<std::string> keys;
};

// Composed for these tests; the reference confirms every key set.
const std::vector<TFixture>& Fixtures() {
  static const std::vector<TFixture> fixtures = {
      // The rook check from h8 is the try: Kxh8.
      {"one key, a try with one refutation", "6k1/4Rpp1/7R/8/8/3r4/5K2/8 w", nullptr, 2, {"e7e8"}},
      {"dual", "8/4P3/8/6k1/4B3/6B1/5Q2/7K w", nullptr, 2, {"f2f4", "f2f5"}},
      {"dual of king moves", "k7/8/2K5/8/8/8/8/7R w", nullptr, 2, {"c6b6", "c6c7"}},
      // Qc7+ is the try: Kxc7.
      {"no solution", "8/1k1P4/8/P7/5Q2/8/8/K7 w", nullptr, 2, {}},
      {"no solution in three", "k7/P7/1BR5/8/7K/8/8/8 w", nullptr, 3, {}},
      {"castling key", "8/2q5/8/8/1Q6/1Q1R4/p1q5/k3K2R w", nullptr, 2, {"e1g1"}},
      {"promotion key", "1k6/6P1/R7/2R5/8/8/8/5K2 w", nullptr, 2, {"g7g8q"}},
      {"en-passant key", "4k3/2p3K1/5p2/3P1Q2/8/8/8/8 b", "c7c5", 3, {"d5c6"}},
      // Qb3 is the try: d1=Q. After the key Black promotes in vain.
      {"Black promotion defence", "8/K7/1R6/8/8/5Q2/P2p4/2k5 w", nullptr, 2, {"f3d3"}},
      {"one key in three", "6N1/8/1P6/8/8/B7/7p/k3K2R w", nullptr, 3, {"e1d2"}},
  };
  return fixtures;
}

TEST(FindMateRoot, SolvesTheFixtures) {
  for (const TFixture& f : Fixtures()) {
    const int plies = 2 * f.moves - 1;
    TRootBoard root(f.fen, f.lastMove != nullptr ? plies + 1 : plies);
    ASSERT_TRUE(root.IsSetUp()) << f.name;
    UseSearchLayerHooks(root.get());
    TChessboard* b = f.lastMove != nullptr ? movetest::PlayLineByHand(root.get(), {f.lastMove}) : root.get();
    EXPECT_EQ(refcheck::ReferenceKeys(b, plies), f.keys) << "reference: " << f.name;
    for (const bool reset : {false, true}) EXPECT_EQ(RootKeys(b, plies, reset), f.keys) << f.name;
    EXPECT_EQ(SearchWithoutHeuristics(b), f.keys.empty() ? TNodeResult::NoMate : TNodeResult::Mate) << f.name;
  }
}

// The first progress report of a deep search stops the solve.
// A host that asks the solve to stop at its first progress report.
class TStoppingHost : public IEngineHost {
 public:
  explicit TStoppingHost(TSolveControl* control) : m_pControl(control) {}
  void ReportProgress(TProgressSource*, const TProgressSource*) override {
    ++m_iReports;
    m_pControl->StopAll();
  }
  std::atomic<int> m_iReports{0};

 private:
  TSolveControl* m_pControl;
};

TEST(FindMateRoot, AStopMidSearchLeavesNoResult) {
  TChessProblem problem;
  problem.m_nModeBits = MODE_ALL_SOLUTIONS;
  problem.m_Settings.m_bClearRegisterOnStartSolving = true;
  TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(&problem);
  reg.SetSlotCount(0x4000);
  register_test::SetEntryQuota(reg, 1u << 16);
  problem.m_pfnFoundText = [](const TChessProblem*, TMove move, const char* text) {
    if (text != nullptr) ADD_FAILURE() << "reported " << movetest::MoveText(move);
  };
  // Mate in two, searched as a six-mover: key moves exist at every depth.
  // Quicker-mate probes off, so that the full search reaches the progress
  // report (at 9 plies) that stops it.
  problem.m_shQuickerMateDepth = 0;
  TRootBoard root("k7/8/2K5/8/8/8/8/7R w", 11);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* b = root.get();
  UseSearchLayerHooks(b);
  b->m_pProblem = &problem;
  AttachSolveControl(b, &problem);
  TStoppingHost host(&problem);
  problem.m_pHost = &host;
  std::int8_t result = -1;
  const std::vector<std::string> keys = RootKeys(b, 11, true, &result);
  problem.m_pHost = nullptr;
  EXPECT_GE(host.m_iReports.load(), 1);
  EXPECT_EQ(result, ROOT_NO_KEY);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(reg.GetElementsIn(), 0u);
  EXPECT_EQ(reg.GetDoubtfulElementsIn(), 0u);
  EXPECT_EQ(problem.State(), TSolveState::Stop);
  AttachSolveControl(b, nullptr);
  b->m_pProblem = nullptr;
}

// A host that pauses the solve at its first progress report; the test's
// own thread then resumes or stops it.
class TPausingHost : public IEngineHost {
 public:
  explicit TPausingHost(TSolveControl* control) : m_pControl(control) {}
  void ReportProgress(TProgressSource*, const TProgressSource*) override {
    if (m_bPaused.exchange(true)) return;
    m_pControl->SetState(TSolveState::Pause, TARGET_ALL_THREADS);
  }
  std::atomic<bool> m_bPaused{false};

 private:
  TSolveControl* m_pControl;
};

// A pause holds the search where it is (no node is searched while it
// lasts); after a resume the keys are those of an uninterrupted solve, and
// after a stop in the pause nothing is reported and the register keeps no
// answer that would change the next solve's keys.
TEST(FindMateRoot, APauseHoldsTheSearchAndAStopInItLeavesNoFalseResult) {
  for (const bool stopInPause : {false, true}) {
    TChessProblem problem;
    problem.m_nModeBits = MODE_ALL_SOLUTIONS;
    problem.m_Settings.m_bClearRegisterOnStartSolving = true;
    problem.m_shQuickerMateDepth = 0;  // the full search reaches the report at 9 plies
    TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(&problem);
    reg.SetSlotCount(0x4000);
    register_test::SetEntryQuota(reg, 1u << 16);
    TRootBoard root("k7/8/2K5/8/8/8/8/7R w", 11);
    ASSERT_TRUE(root.IsSetUp());
    TChessboard* b = root.get();
    UseSearchLayerHooks(b);
    b->m_pProblem = &problem;
    AttachSolveControl(b, &problem);
    const std::vector<std::string> uninterrupted = RootKeys(b, 11, true);
    ASSERT_FALSE(uninterrupted.empty());

    TPausingHost host(&problem);
    problem.m_pHost = &host;
    std::atomic<bool> solved{false};
    std::thread controller([&] {
      while (!host.m_bPaused.load() && !solved.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (!host.m_bPaused.load()) return;
      // Every loop parks at its next move, however long a loaded machine
      // takes to get there (the count stands still for a while); after
      // that the count stays.
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      std::uint64_t parked = problem.m_nNodeCount.load();
      for (int still = 0; still < 300 && std::chrono::steady_clock::now() < giveUp; ++still) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::uint64_t now = problem.m_nNodeCount.load();
        if (now != parked) still = 0;
        parked = now;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      EXPECT_EQ(problem.m_nNodeCount.load(), parked);
      if (stopInPause)
        problem.StopAll();
      else
        problem.SetState(TSolveState::Run, TARGET_ALL_THREADS);
    });
    std::int8_t result = -1;
    const std::vector<std::string> keys = RootKeys(b, 11, true, &result);
    solved = true;
    controller.join();
    problem.m_pHost = nullptr;
    ASSERT_TRUE(host.m_bPaused.load()) << "no progress report to pause at";
    if (stopInPause) {
      EXPECT_EQ(result, ROOT_NO_KEY);
      EXPECT_TRUE(keys.empty());
      // What the stopped solve stored must be true: a solve on the same
      // register finds the same keys.
      problem.ForceState(TSolveState::Run, problem.Target());  // a new solve starts running
      EXPECT_EQ(RootKeys(b, 11, false), uninterrupted);
    } else {
      EXPECT_EQ(keys, uninterrupted);
    }
    AttachSolveControl(b, nullptr);
    b->m_pProblem = nullptr;
  }
}

// A manual-control request that lands while the root loop searches: served
// by the node at its level (or the root), the lines below unwinding; no
// answer of an interrupted line may count, so the key set stays exact.
TEST(FindMateRoot, ManualRequestsMidSearchChangeNoKey) {
  TRootBoard root("6N1/8/1P6/8/8/B7/7p/k3K2R w", 7);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* b = root.get();
  UseSearchLayerHooks(b);
  const std::vector<std::string> expected = refcheck::ReferenceKeys(b, 7);
  TSolveControl control;
  control.m_nPlies = 7;
  AttachSolveControl(b, &control);
  std::atomic<bool> done{false};
  std::atomic<int> posted{0};
  // A bounded number of requests, so that a slow build's solves still end.
  constexpr int kRequests = 12;
  std::thread requester([&] {
    const std::uint16_t levels[] = {4, 7, 2, 6};
    for (int n = 0; !done.load() && posted.load() < kRequests; ++n) {
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      if (control.State() != TSolveState::Run) continue;
      control.PostRequest(0, levels[n % 4], static_cast<std::uint8_t>(n % 3), 1, TMove{});
      ++posted;
    }
  });
  // A solve can end before the first request lands: solve again until a
  // few have landed, every solve with the exact key set.
  for (int solve = 0; solve < 200 && posted.load() < 3; ++solve) {
    EXPECT_EQ(RootKeys(b, 7, true), expected) << "solve " << solve;
    if (HasFailure()) break;
  }
  done = true;
  requester.join();
  AttachSolveControl(b, nullptr);
  EXPECT_GE(posted.load(), 3);
}

// A reset empties the register, sizes it for the depth of the problem's
// solve and puts the kept positions back; without a reset what the register
// holds stays. The keys are the same either way.
TEST(FindMateRoot, AResetLeavesOnlyTheKeptPositions) {
  for (const bool reset : {true, false}) {
    TChessProblem problem;
    problem.m_nModeBits = MODE_ALL_SOLUTIONS;
    problem.m_Settings.m_bClearRegisterOnStartSolving = true;
    ASSERT_LT(problem.m_pStartBoard->m_usRootPlies, 15);
    TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(&problem);
    reg.SetSlotCount(0x1000);
    register_test::SetEntryQuota(reg, 1u << 16);
    TRootBoard stale("k7/8/8/8/8/8/8/KN6 w", 5);
    TRootBoard kept("7k/8/8/8/8/8/8/KR6 w", 5);
    ASSERT_TRUE(stale.IsSetUp() && kept.IsSetUp());
    ASSERT_EQ(reg.Insert(5, stale.get(), true), 1u);
    KeepPositionForRestore(&problem, kept.get()->m_ucSquares, 5);
    TRootBoard root("k7/8/2K5/8/8/8/8/7R w", 3);
    ASSERT_TRUE(root.IsSetUp());
    TChessboard* b = root.get();
    UseSearchLayerHooks(b);
    b->m_pProblem = &problem;
    EXPECT_EQ(RootKeys(b, 3, reset), (std::vector<std::string>{"c6b6", "c6c7"})) << reset;
    b->m_pProblem = nullptr;
    // Every solve sizes the register by its depth, keeping its entries.
    EXPECT_EQ(reg.m_uiSlotCount, 0x4000u) << reset;
    EXPECT_EQ(reg.Lookup(5, stale.get(), 0, 0), reset ? 254 : 1) << reset;
    EXPECT_EQ(reg.Lookup(5, kept.get(), 0, 0), reset ? 1 : 254) << reset;
    EXPECT_EQ(reg.GetElementsIn(), 1u) << reset;
  }
}

// A manual-control request for the position above the node makes its loop
// unwind. Another thread may serve the request before the caller looks, and
// then the caller takes the answer as it stands: it must claim nothing, and
// nothing is stored.
TEST(FindMate, AnUnwindForARequestClaimsNothing) {
  TChessProblem problem;
  GetTemporaryRegister(&problem).SetSlotCount(1024);
  TRootBoard board("k7/8/2K5/8/8/8/8/7R w", 11);
  ASSERT_TRUE(board.IsSetUp());
  board->m_pProblem = &problem;
  AttachSolveControl(board.get(), &problem);
  UseSearchLayerHooks(board.get());
  board->m_ucSearchMode = 2;
  for (const std::uint16_t above : {12, 14}) {
    ASSERT_TRUE(problem.PostRequest(TARGET_ALL_THREADS, above, 0, 0, TMove{}));
    const TNodeResult unwound = FindMate<0, false, true>(board.get(), true);
    EXPECT_FALSE(IsMate(unwound)) << above;
    EXPECT_NE(unwound, TNodeResult::NoMate) << above;
    EXPECT_EQ(problem.m_TemporaryRegister->Lookup(11, board.get(), 0, 0), REGISTER_UNKNOWN) << above;
    problem.ClearRequest();
  }
  EXPECT_EQ((FindMate<0, false, true>(board.get(), true)), TNodeResult::Mate);
  board->m_pProblem = nullptr;
  AttachSolveControl(board.get(), nullptr);
}

// A line unwound for a request above it stays interrupted until one of its
// nodes polls again and goes on, even when another thread served the
// request first: what the unwound searches answered is never taken.
TEST(FindMate, AnUnwoundLineStaysInterruptedUntilANodeGoesOn) {
  TChessProblem problem;
  TRootBoard board("k7/8/2K5/8/8/8/8/7R w", 11);
  ASSERT_TRUE(board.IsSetUp());
  board->m_pProblem = &problem;
  AttachSolveControl(board.get(), &problem);
  TMove list[1] = {MakeMove(7, 63)};
  int i = 0;
  ASSERT_TRUE(problem.PostRequest(TARGET_ALL_THREADS, 14, 0, 0, TMove{}));
  EXPECT_EQ(PollBeforeMove(board.get(), 11, list, 1, i, false, 1, nullptr, nullptr), TNodePoll::Unwind);
  problem.ClearRequest();
  EXPECT_TRUE(IsSearchInterrupted(board.get())) << "served elsewhere, still unwound";
  EXPECT_EQ(PollBeforeMove(board.get(), 13, list, 1, i, true, 1, nullptr, nullptr), TNodePoll::GoOn);
  EXPECT_FALSE(IsSearchInterrupted(board.get()));
  board->m_pProblem = nullptr;
  AttachSolveControl(board.get(), nullptr);
}

}  // namespace
