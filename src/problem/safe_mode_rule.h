#pragma once
// Whether a search of the problem runs in safe mode (the register may then
// not answer in quick mode): the one rule every start of a search uses.

#include "problem/chess_problem.h"
#include "problem/run_options.h"
#include "problem/solve_overrides.h"

// Safe mode is on when the settings turn quick mode off, the problem's run
// options ask for it, or the given overrides do.
inline bool SafeModeOf(const TChessProblem* problem, const TSolveOverrides* overrides) {
  return problem->m_Settings.m_nQuickMode == 0 || (problem->m_nRunOptions & RO_SAFEMODE) != 0 ||
         (overrides != nullptr && overrides->m_cSafeMode > 0);
}

// The rule with the overrides hung on the problem for its run.
inline bool SafeModeOf(const TChessProblem* problem) { return SafeModeOf(problem, problem->m_pPassSettings); }
