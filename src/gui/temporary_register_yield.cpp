/*
 * Takes memory from the shown problem's temporary register while a long job runs and gives its
 * share back afterwards. Shrinking returns a small record of the problem and its old ratio.
 * Restoring compares that record with the problem shown by then and does nothing when they differ.
 */
#include "gui/temporary_register_yield.h"

#include <algorithm>
#include <exception>

#include "gui/gui_state.h"
#include "problem/chess_problem.h"
#include "register/aggregated_temporary_register.h"
#include "register/register_memory_quota.h"
#include "session/solve_start.h"

namespace {

constexpr std::uint32_t kYieldRatio = 3;

}  // namespace

TTemporaryRegisterYield ShrinkTemporaryRegister(TChessProblem* problem) {
  TTemporaryRegisterYield yield;
  if (problem == nullptr) return yield;
  TEngineSettings& settings = problem->m_Settings;
  yield.m_pProblem = problem;
  yield.m_nProblemId = problem->m_nId;
  yield.m_uiSavedRatio = settings.m_uiMaxMemRatioForTempReg;
  try {
    YieldTemporaryRegisterSlots(problem);
  } catch (const std::exception&) {
    // The register keeps its slots (or, a rehash given up, none of its
    // entries); the job does not need it.
  }
  // The ratio is never raised here: a problem set to 2 stays at 2, one set to 50 goes down to 3.
  SetMaxMemRatioForTempReg(settings, std::min(settings.m_uiMaxMemRatioForTempReg, kYieldRatio));
  SetRegisterMemoryQuota(&GetTemporaryRegister(problem), settings.m_ullTempRegMemLimitMB);
  return yield;
}

void RestoreTemporaryRegister(const TTemporaryRegisterYield& yield) {
  TChessProblem* problem = CurrentProblemOrNull();
  // The id is compared as well, since a new problem may lie at the address of a deleted one.
  if (problem == nullptr || problem != yield.m_pProblem || problem->m_nId != yield.m_nProblemId) return;
  SetMaxMemRatioForTempReg(problem->m_Settings, yield.m_uiSavedRatio);
  SetRegisterMemoryQuota(&GetTemporaryRegister(problem), problem->m_Settings.m_ullTempRegMemLimitMB);
}
