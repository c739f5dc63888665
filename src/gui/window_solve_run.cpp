#include "gui/window_solve_run.h"

#include <atomic>

#include "gui/result_texts.h"
#include "gui/startup_thread.h"
#include "gui/window_engine_host.h"
#include "problem/chess_problem.h"
#include "problem/run_options.h"
#include "session/brute_force_runs.h"
#include "session/solve_session.h"

void RunWindowSolve(TChessProblem* problem, std::uint8_t bruteForceMode, bool storedResultMode,
                    std::vector<TMove>& keys, std::uint64_t& elapsedMs, bool& timeLimitHit) {
  keys.clear();
  elapsedMs = 0;
  timeLimitHit = false;
  std::atomic<std::uint64_t> excluded{0};
  std::atomic<std::uint8_t> timeLimit{0};
  TSolveSessionArgs args;
  args.m_pWindow = WindowEngineHost();
  args.m_pElapsed = &elapsedMs;
  args.m_bStoredResultMode = storedResultMode;
  args.m_pExcludedTime = &excluded;
  args.m_pTimeLimitHit = &timeLimit;
  args.m_bAcceptThreadProposal = g_SkipThreadProposalOnce.exchange(0) != 0;
  problem->m_pfnFoundText = &FoundSoFarCallback;
  FoundSoFarCallback(problem, TMove{}, nullptr);
  TMoveList result;
  if (bruteForceMode != 0 || (problem->m_nRunOptions & (RO_BRUTEFORCE | RO_HYBRIDBRUTEFORCE)) != 0)
    HybridBruteForceSolve(problem, bruteForceMode, result, args);
  else
    SolveSession(problem, result, args);
  keys = result.m_vMoves;
  timeLimitHit = timeLimit.load() != 0;
}
