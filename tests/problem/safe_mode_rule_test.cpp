// The one safe-mode rule: the settings, the run options and the overrides
// hung for a run each turn it on; nothing else does.

#include "problem/safe_mode_rule.h"

#include <gtest/gtest.h>

#include "problem/chess_problem.h"
#include "problem/run_options.h"
#include "problem/solve_overrides.h"

namespace {

TEST(SafeModeOf, TheSettingsTheRunOptionsAndTheOverrides) {
  struct TCase {
    const char* name;
    std::int32_t quickMode;
    std::uint32_t runOptions;
    std::int8_t overrideSafeMode;  // -1: no overrides hung
    bool safe;
  };
  const TCase cases[] = {
      {"quick mode, nothing else", 1, 0, -1, false},
      {"quick mode off in the settings", 0, 0, -1, true},
      {"the run options ask for it", 1, RO_SAFEMODE, -1, true},
      {"other run options do not", 1, RO_ALLSOLUTIONS, -1, false},
      {"overrides hung at their none value", 1, 0, 0, false},
      {"overrides turn it on", 1, 0, 1, true},
      {"overrides cannot turn the settings' safe mode off", 0, 0, 0, true},
      {"overrides cannot turn the run options' safe mode off", 1, RO_SAFEMODE, 0, true},
  };
  for (const TCase& c : cases) {
    TChessProblem problem;
    problem.m_Settings.m_nQuickMode = c.quickMode;
    problem.m_nRunOptions = c.runOptions;
    TSolveOverrides overrides;
    overrides.m_cSafeMode = c.overrideSafeMode;
    problem.m_pPassSettings = c.overrideSafeMode >= 0 ? &overrides : nullptr;
    EXPECT_EQ(SafeModeOf(&problem), c.safe) << c.name;
    // Overrides given in place of the hung ones are read the same way.
    EXPECT_EQ(SafeModeOf(&problem, problem.m_pPassSettings), c.safe) << c.name;
    problem.m_pPassSettings = nullptr;
  }
}

TEST(SafeModeOf, GivenOverridesStandInForTheHungOnes) {
  TChessProblem problem;
  problem.m_Settings.m_nQuickMode = 1;
  TSolveOverrides hung;
  hung.m_cSafeMode = 1;
  problem.m_pPassSettings = &hung;
  const TSolveOverrides given;
  EXPECT_FALSE(SafeModeOf(&problem, &given));
  EXPECT_FALSE(SafeModeOf(&problem, nullptr));
  EXPECT_TRUE(SafeModeOf(&problem));
  problem.m_pPassSettings = nullptr;
}

}  // namespace
