// The analyses of a position start their searches under the one safe-mode
// rule: overrides hung on the problem for a run turn safe mode on there as
// they do in a solve.

#include <gtest/gtest.h>

#include "analysis_problem.h"
#include "board/search_context.h"
#include "problem/solve_overrides.h"
#include "session/defence_analysis.h"
#include "session/position_analysis.h"

namespace {

using analysistest::AnalysisTest;
using analysistest::TAnalysisProblem;

// Hangs overrides asking for safe mode, with the heuristics off so that no
// choice of theirs decides the safe mode instead.
struct TSafeOverridesHung {
  explicit TSafeOverridesHung(TChessProblem& problem) : m_Problem(problem) {
    m_Overrides.m_cSafeMode = 1;
    m_Overrides.m_cNoHeuristics = 1;
    problem.m_pPassSettings = &m_Overrides;
  }
  ~TSafeOverridesHung() { m_Problem.m_pPassSettings = nullptr; }
  TSafeOverridesHung(const TSafeOverridesHung&) = delete;
  TSafeOverridesHung& operator=(const TSafeOverridesHung&) = delete;

  TChessProblem& m_Problem;
  TSolveOverrides m_Overrides;
};

constexpr const char* kMateInTwo = "6k1/4Rpp1/7R/8/8/3r4/5K2/8 w";

TEST_F(AnalysisTest, ThePositionAnalysisHonoursTheSafeModeOverride) {
  for (const bool hung : {false, true}) {
    TAnalysisProblem p(kMateInTwo, 2);
    ASSERT_TRUE(p.IsSetUp());
    p.Problem().m_Settings.m_nQuickMode = 1;
    p.Restart(false);
    {
      const TSafeOverridesHung overrides(p.Problem());
      if (!hung) p.Problem().m_pPassSettings = nullptr;
      const TPositionAnalysisResult result = RunPositionAnalysis(&p.Problem(), p.Start(), {false, false});
      EXPECT_FALSE(result.m_vKeys.empty()) << hung;
    }
    EXPECT_EQ(p.Problem().m_bSafeMode, hung ? 1 : 0) << hung;
  }
}

}  // namespace
