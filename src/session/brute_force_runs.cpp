#include "session/brute_force_runs.h"

#include "platform/ticks.h"
#include "problem/run_options.h"

namespace {

constexpr std::uint8_t MODE_MULTITHREADED_KEY = MODE_KEY_MOVE | MODE_THREADS;
constexpr std::uint8_t MODE_MULTITHREADED_ALL = MODE_ALL_SOLUTIONS | MODE_THREADS;

// Hangs the overrides on the problem for one phase, also when it throws.
class TOverridesHung {
 public:
  TOverridesHung(TChessProblem* problem, const TSolveOverrides* overrides) : m_pProblem(problem) {
    problem->m_pPassSettings = overrides;
  }
  TOverridesHung(const TOverridesHung&) = delete;
  TOverridesHung& operator=(const TOverridesHung&) = delete;
  ~TOverridesHung() { m_pProblem->m_pPassSettings = nullptr; }

 private:
  TChessProblem* m_pProblem;
};

bool StoppedInPhaseOne(const TChessProblem* problem, const TSolveSessionArgs& args) {
  const bool timeLimit = args.m_pTimeLimitHit != nullptr && args.m_pTimeLimitHit->load() != 0;
  return problem->m_bCancelled != 0 || timeLimit;
}

}  // namespace

TSolveOverrides FirstPhaseOverrides() {
  TSolveOverrides o;
  o.m_cClearRegister = -1;
  o.m_cSafeMode = 1;
  o.m_cMultithreadingLevels = -1;
  o.m_cSchedulerLevels = -1;
  o.m_llThreads = -1;
  o.m_cNoHeuristics = -1;
  o.m_shShortMateDepth = 0;
  return o;
}

TSolveOverrides BruteForcePhaseOverrides() {
  TSolveOverrides o;
  o.m_cClearRegister = 0;
  o.m_cSafeMode = 1;
  o.m_cMultithreadingLevels = 2;
  o.m_cSchedulerLevels = 0;
  o.m_llThreads = OVERRIDE_ALL_PROCESSORS;
  o.m_cNoHeuristics = 1;
  o.m_shShortMateDepth = 2;
  return o;
}

TMoveList HybridBruteForceSolve(TChessProblem* problem, std::uint8_t bruteForceMode, TMoveList& result,
                                const TSolveSessionArgs& args, void (*resetSolveDisplay)(TChessProblem*)) {
  result.Clear();
  // Step 1: a regression run solves nothing here
  if (args.m_bRegression) return result;

  // Step 2: hybrid or plain brute force
  const bool hybrid = bruteForceMode == HYBRID_BRUTE_FORCE_RUN || (problem->m_nRunOptions & RO_HYBRIDBRUTEFORCE);
  problem->m_nPassMode = hybrid ? 1 : 0;
  std::uint64_t firstElapsed = 0;
  // One time limit for the whole run, both phases.
  TSolveSessionArgs run = args;
  if (run.m_ullDeadlineStartTick == 0) run.m_ullDeadlineStartTick = GetTickCount64();

  // Step 3: the hybrid run's first phase, in safe mode with threads over the key moves
  if (hybrid) {
    problem->m_nModeBits = MODE_MULTITHREADED_KEY | MODE_SET_BY_CALLER;
    const TSolveOverrides overrides = FirstPhaseOverrides();
    TOverridesHung hung(problem, &overrides);
    TSolveSessionArgs first = run;
    first.m_pElapsed = &firstElapsed;
    SolveSession(problem, result, first);
    if (args.m_pElapsed != nullptr) *args.m_pElapsed = firstElapsed;
  }

  // Step 4: the brute-force phase, on all processors without heuristics, unless the first phase was stopped
  if (hybrid && StoppedInPhaseOne(problem, args)) return result;
  const std::uint8_t twoThreads = problem->m_bSecondPass;
  problem->m_bSecondPass = 1;
  problem->m_nPassMode = 2;
  problem->m_nModeBits = MODE_MULTITHREADED_ALL | MODE_SET_BY_CALLER;
  struct TRestore {
    TChessProblem* problem;
    std::uint8_t twoThreads;
    ~TRestore() { problem->m_bSecondPass = twoThreads; }
  } restore{problem, twoThreads};
  const TSolveOverrides overrides = BruteForcePhaseOverrides();
  TOverridesHung hung(problem, &overrides);
  if (resetSolveDisplay != nullptr) resetSolveDisplay(problem);
  TSolveSessionArgs second = run;
  std::uint64_t secondElapsed = 0;
  second.m_pElapsed = &secondElapsed;
  SolveSession(problem, result, second);
  if (args.m_pElapsed != nullptr) *args.m_pElapsed = firstElapsed + secondElapsed;
  return result;
}
