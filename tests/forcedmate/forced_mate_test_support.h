#pragma once
// Shared pieces of the forced-mate suites: the verify modes of the root
// loops and a host that stops the solve at its first progress report.

#include <cstdint>

#include "platform/engine_host.h"
#include "problem/chess_problem.h"

namespace fmtest {

// The root loops' verify modes.
inline constexpr std::uint8_t kVerifyValues[] = {1, 0, 255};

// Stops the solve at the first progress report, in the middle of the
// search that reports.
class TStoppingHost : public IEngineHost {
 public:
  explicit TStoppingHost(TChessProblem& problem) : m_Problem(problem) {}
  void ReportProgress(TProgressSource*, const TProgressSource*) override {
    ++m_iReports;
    m_Problem.StopAll();
  }
  int m_iReports = 0;

 private:
  TChessProblem& m_Problem;
};

}  // namespace fmtest
