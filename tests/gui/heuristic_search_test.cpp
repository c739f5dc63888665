// The find search by special heuristic: a problem meets the criterion when
// the heuristics a solve would choose hold the bit (with the forced-mate
// combination or the king-edge strictness asked for), or, with relaxed
// heuristics, when some relaxation step holds it; the log shows the ladder.

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "board/special_heuristic_bits.h"
#include "command_window_fixture.h"
#include "gui/heuristics_survey.h"
#include "gui/problem_search.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/position_legality.h"
#include "problem/start_history.h"
#include "timed_relaxation.h"

namespace {

// One heuristic set of a ladder: the word, its forced-mate combination and
// king-edge strictness, and its text.
struct TStep {
  std::uint32_t word;
  std::uint8_t mode;
  std::uint8_t strictness;
  const char* text;
  bool timeDependent = false;
};

// The surveys told by a table: the first step is the choice, the others
// its relaxation, one per ask.
class TLadderSurveyor final : public IHeuristicSurveyor {
 public:
  explicit TLadderSurveyor(std::map<std::int32_t, std::vector<TStep>> ladders, std::uint8_t safeMode = 0)
      : m_mapLadders(std::move(ladders)), m_ucSafeMode(safeMode) {}

  THeuristicSurvey Survey(std::int32_t id) override {
    m_vSurveyed.push_back(id);
    m_mapAt[id] = 0;
    const TStep& s = Current(id);
    return {s.word, m_ucSafeMode, s.mode, s.strictness};
  }
  void StartRelaxationClocks(std::int32_t id) override { m_vEvents.push_back("clocks " + std::to_string(id)); }
  THeuristicRelaxStep RelaxOnce(std::int32_t id) override {
    m_vEvents.push_back("relax " + std::to_string(id));
    if (++m_mapAt[id] >= m_mapLadders[id].size()) return {};
    const TStep& s = Current(id);
    return {s.word, s.timeDependent, s.mode};
  }
  bool RelaxKingEdge(std::int32_t) override { return false; }
  std::uint32_t Word(std::int32_t id) override { return Current(id).word; }
  std::uint8_t KingEdgeStrictness(std::int32_t id) override { return Current(id).strictness; }
  std::string SetText(std::int32_t id) override { return Current(id).text; }

  std::vector<std::int32_t> m_vSurveyed;
  // The clock starts and relaxation steps asked, in order.
  std::vector<std::string> m_vEvents;

 private:
  const TStep& Current(std::int32_t id) {
    const std::vector<TStep>& ladder = m_mapLadders[id];
    return ladder[std::min<std::size_t>(m_mapAt[id], ladder.size() - 1)];
  }
  std::map<std::int32_t, std::vector<TStep>> m_mapLadders;
  std::map<std::int32_t, std::size_t> m_mapAt;
  std::uint8_t m_ucSafeMode;
};

// Four problems of two men and a rook or a queen: their ladders come from
// the table, not from the engine.
std::vector<TSearchItem> Items() {
  std::vector<TSearchItem> items(4);
  for (int i = 0; i < 4; ++i) {
    items[i].m_nId = i + 1;
    items[i].m_nPlies = 7;
  }
  items[3].m_nPlies = 1;  // a mate in one, outside the stipulation asked for below
  return items;
}

const std::map<std::int32_t, std::vector<TStep>> kLadders = {
    {1, {{SH_KEEPKINGONTHEEDGE | SH_3MOVESTOMATE, 0, 1, "SH_DONTLETKINGMOVE, SH_3MOVESTOMATE"}}},
    {2,
     {{SH_FINDFORCEDMATE, 255, 0, "SH_FINDFORCEDMATE(#1)"},
      {SH_KEEPKINGONTHEEDGE, 0, 2, "SH_DONTLETKINGMOVE(excptns)", true},
      {SH_3MOVESTOMATE, 0, 0, "SH_3MOVESTOMATE"}}},
    {3, {{SH_FINDFORCEDMATE, 1, 0, "SH_FINDFORCEDMATE(#2)"}}},
    {4, {{SH_3MOVESTOMATE, 0, 0, "SH_3MOVESTOMATE"}}},
};

TSearchCriteria Heuristic(std::uint32_t bit, std::uint8_t mode = 0, std::uint8_t strictness = 0, bool relaxed = false) {
  TSearchCriteria c;
  c.m_uiHeuristic = bit;
  c.m_ucForcedMateMode = mode;
  c.m_ucKingEdgeStrictness = strictness;
  c.m_bIncludeRelaxed = relaxed;
  c.m_shStipulationFrom = 2;
  return c;
}

struct TCriterionCase {
  const char* what;
  TSearchCriteria criteria;
  std::set<std::int32_t> found;
};

TEST(HeuristicSearch, TheChosenSetMeetsTheBitWithItsCombinationAndStrictness) {
  const TCriterionCase cases[] = {
      {"any set with the bit", Heuristic(SH_3MOVESTOMATE), {1}},
      {"the strict king edge", Heuristic(SH_KEEPKINGONTHEEDGE, 0, 1), {1}},
      {"the king edge with exceptions", Heuristic(SH_KEEPKINGONTHEEDGE, 0, 2), {}},
      {"forced mate partially", Heuristic(SH_FINDFORCEDMATE, 255), {2}},
      {"forced mate with the others", Heuristic(SH_FINDFORCEDMATE, 1), {3}},
      {"forced mate alone", Heuristic(SH_FINDFORCEDMATE, 0), {}},
      {"relaxed: a later step holds it", Heuristic(SH_3MOVESTOMATE, 0, 0, true), {1, 2}},
      {"relaxed: strictness of a later step", Heuristic(SH_KEEPKINGONTHEEDGE, 0, 2, true), {2}},
      {"a bit no step holds", Heuristic(SH_SEASNAKE, 0, 0, true), {}},
  };
  for (const TCriterionCase& c : cases) {
    TLadderSurveyor surveyor(kLadders);
    const std::atomic<std::uint8_t> running{1};
    const TSearchOutcome outcome = SearchProblemItems(c.criteria, Items(), running, {}, &surveyor);
    EXPECT_EQ(outcome.m_setFound, c.found) << c.what;
    // The cheap criteria come first: the mate in one is never surveyed.
    EXPECT_EQ(surveyor.m_vSurveyed, (std::vector<std::int32_t>{1, 2, 3})) << c.what;
  }
}

TEST(HeuristicSearch, TheLogShowsTheWholeLadderOfAProblemFound) {
  TLadderSurveyor surveyor(kLadders);
  const std::atomic<std::uint8_t> running{1};
  const TSearchOutcome outcome =
      SearchProblemItems(Heuristic(SH_KEEPKINGONTHEEDGE, 0, 2, true), Items(), running, {}, &surveyor);
  ASSERT_EQ(outcome.m_mapLogTexts.count(2), 1u);
  EXPECT_EQ(outcome.m_mapLogTexts.at(2),
            "\tSH_FINDFORCEDMATE(#1)\n\tSH_DONTLETKINGMOVE(excptns)* (time-dependent relaxation)\n\tSH_3MOVESTOMATE");
  EXPECT_EQ(outcome.m_mapLogTexts.count(1), 0u) << "not found, not logged";
  EXPECT_EQ(outcome.m_vCriteriaTexts.back(), "Search by the following heuristics: SH_KEEPKINGONTHEEDGE");
}

// Each problem surveyed for a heuristic has its relaxation clocks started
// once, before its first relaxation step; without a heuristic asked, no
// step and no clock.
TEST(HeuristicSearch, TheClocksStartBeforeTheFirstRelaxationStep) {
  const std::atomic<std::uint8_t> running{1};
  TLadderSurveyor relaxed(kLadders);
  SearchProblemItems(Heuristic(SH_KEEPKINGONTHEEDGE, 0, 2, true), Items(), running, {}, &relaxed);
  EXPECT_EQ(relaxed.m_vEvents, (std::vector<std::string>{"clocks 1", "relax 1", "clocks 2", "relax 2", "relax 2",
                                                         "relax 2", "clocks 3", "relax 3"}));
  TLadderSurveyor chosen(kLadders);
  SearchProblemItems(Heuristic(SH_3MOVESTOMATE), Items(), running, {}, &chosen);
  EXPECT_EQ(chosen.m_vEvents, (std::vector<std::string>{"clocks 1", "clocks 2", "clocks 3"}));
  TSearchCriteria safeOnly;
  safeOnly.m_bForcedSafeModeOnly = true;
  safeOnly.m_shStipulationFrom = 2;
  TLadderSurveyor safe(kLadders, 1);
  SearchProblemItems(safeOnly, Items(), running, {}, &safe);
  EXPECT_TRUE(safe.m_vEvents.empty());
}

// A problem whose solve began long ago: its forced-mate search at level 2
// without a budget has one further level by the time rule alone, taken
// once the relaxation clocks read now.
TEST(HeuristicSurvey, AStartedClockLetsTheTimeDependentStepBeTaken) {
  TStartHistory history;
  TChessProblem problem;
  SetDirectMateMoves(&problem, 5);
  TChessboard* start = problem.m_pStartBoard;
  InstallStartHistory(start, ReadStartPositionFen(start, "4k3/8/8/8/8/8/8/RRR1K3 w"), problem.m_nPlies, history);
  SetupStartPosition(start, problem.m_nPlies, true);
  ASSERT_TRUE(EnsureSearchContext(start));
  timedrelax::UseForcedMateWithTimeStep(start);
  TRelaxationClock& clock = problem.m_pSolveState->m_RelaxationClock;
  clock.m_pfnNow = timedrelax::Now;
  timedrelax::g_Now = 5000;
  clock.MarkSolveStart();
  timedrelax::g_Now = 5000 + 10 * 60 * 1000;
  const auto relaxFromLevel2 = [&] {
    timedrelax::UseForcedMateWithTimeStep(start);
    return RelaxProblemHeuristicsOnce(&problem);
  };
  const THeuristicRelaxStep late = relaxFromLevel2();
  EXPECT_FALSE(late.m_bTimeDependent) << "ten minutes after the root's start";
  StartProblemRelaxationClocks(&problem);
  EXPECT_EQ(clock.m_ullSolveStartTick.load(), timedrelax::g_Now);
  EXPECT_EQ(clock.m_ullRootStartTick.load(), timedrelax::g_Now);
  const THeuristicRelaxStep now = relaxFromLevel2();
  EXPECT_TRUE(now.m_bTimeDependent);
  EXPECT_EQ(now.m_uWord, SH_FINDFORCEDMATE);
}

TEST(HeuristicSearch, ForcedSafeModeOnlyAndNoSurveyor) {
  const std::atomic<std::uint8_t> running{1};
  TSearchCriteria safe;
  safe.m_bForcedSafeModeOnly = true;
  safe.m_shStipulationFrom = 2;
  TLadderSurveyor quick(kLadders, 0);
  EXPECT_TRUE(SearchProblemItems(safe, Items(), running, {}, &quick).m_setFound.empty());
  TLadderSurveyor forced(kLadders, 1);
  EXPECT_EQ(SearchProblemItems(safe, Items(), running, {}, &forced).m_setFound, (std::set<std::int32_t>{1, 2, 3}));
  EXPECT_TRUE(SearchProblemItems(Heuristic(SH_3MOVESTOMATE), Items(), running, {}, nullptr).m_setFound.empty());
}

// Through the collection: the survey runs the root preparation of each
// problem deep enough to prepare, and the word a problem's solve is given
// is the word it is found by; the heuristics log names every problem
// surveyed.
TEST_F(CommandWindowTest, ASurveyOfTheCollectionFindsTheWordASolveWouldUse) {
  auto it = g_ProblemFile.m_mapProblems.find(4);
  ASSERT_NE(it, g_ProblemFile.m_mapProblems.end());
  it->second->m_oHeuristicsWord = SH_3MOVESTOMATE | SH_AREKINGSNEAR;
  struct TRunning {
    TRunning() { FindState().m_bRunning.store(1); }
    ~TRunning() { FindState().m_bRunning.store(0); }
  } running;
  SearchProblems(Heuristic(SH_3MOVESTOMATE, 0, 0, false));
  EXPECT_EQ(FindState().m_Results.m_setFound, (std::set<std::int32_t>{4}));
  EXPECT_EQ(TScratchWorkingDirectory::Read(m_Dir.File("SearchHeuristics.log")), "1\n2\n3\n4\n");
  EXPECT_EQ(TScratchWorkingDirectory::Read(m_Dir.File("SearchProblems.log")), "4\n");
  TSearchCriteria relaxed = Heuristic(SH_AREKINGSNEAR, 0, 0, true);
  SearchProblems(relaxed);
  EXPECT_EQ(FindState().m_Results.m_setFound, (std::set<std::int32_t>{4}));
  const std::string log = TScratchWorkingDirectory::Read(m_Dir.File("SearchProblems.log"));
  EXPECT_EQ(log.rfind("4\n\tSH_AREKINGSNEAR, SH_3MOVESTOMATE", 0), 0u) << log;
  ClearSearchResults();
}

// The survey prepares the start position where the played moves stand:
// the shown problem goes back to its start first.
TEST_F(CommandWindowTest, ASurveyTakesTheShownProblemBackToItsStart) {
  GoTo(4);
  TChessboard* start = Shown()->m_pStartBoard;
  ClickSquare(0);  // Ra1-a7
  ClickSquare(48);
  ASSERT_NE(g_ShownBoard, start) << "the move was not played";
  struct TRunning {
    TRunning() { FindState().m_bRunning.store(1); }
    ~TRunning() { FindState().m_bRunning.store(0); }
  } running;
  SearchProblems(Heuristic(SH_3MOVESTOMATE));
  EXPECT_EQ(g_ShownBoard, start);
  EXPECT_EQ(Shown()->m_pCurrentBoard, start);
  ClearSearchResults();
}

}  // namespace
