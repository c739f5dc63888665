/*
 * Picks one byte count by precedence: the forbidding flag first, then the problem's own figure,
 * then the percentage.
 */
#include "session/precalc_quota.h"

#include "problem/chess_problem.h"
#include "problem/run_options.h"

namespace {
constexpr std::uint64_t kBytesPerMB = 1048576;
}

std::uint64_t PrecalcMemQuotaForProblem(const TChessProblem* problem, std::uint32_t ratioPercent,
                                        std::uint64_t physicalBytes) {
  if ((problem->m_nRunOptions & RO_NOGLOBREG) != 0) return 0;
  // A figure of 0 counts as given and yields 0 bytes; a negative one falls through to the
  // percentage.
  if (problem->m_nGlobRegMBOption >= 0) return static_cast<std::uint64_t>(problem->m_nGlobRegMBOption) * kBytesPerMB;
  // Divided first: a terabyte machine times a percentage stays in range.
  return physicalBytes / 100 * ratioPercent + physicalBytes % 100 * ratioPercent / 100;
}
