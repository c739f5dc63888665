// The node facts' gate of the dynamic kept-blocked switch: the switch is
// tried only in a filter call that no other filter call, quicker-mate probe
// or iterative short-mate search encloses; the root preparation's own
// nesting level does not count as an enclosing call.

#include <gtest/gtest.h>

#include <cstdint>

#include "board/probe_counters.h"
#include "heuristics/filter/node_facts.h"

namespace {

struct TGateCase {
  const char* name;
  std::uint8_t filterNesting;
  std::uint8_t rootPreparation;
  std::uint8_t quickerMate;
  std::uint8_t shortMate;
  bool due;
};

TEST(FilterNodeFacts, DynamicSwitchOnlyInAnUnenclosedPlainCall) {
  const TGateCase cases[] = {
      {"plain call", 1, 0, 0, 0, true},
      {"call inside another filter call", 2, 0, 0, 0, false},
      {"call below the root preparation", 2, 1, 0, 0, true},
      {"call nested inside the root preparation's filter call", 3, 1, 0, 0, false},
      {"inside a quicker-mate probe", 1, 0, 1, 0, false},
      {"inside an iterative short-mate search", 1, 0, 0, 1, false},
      {"short-mate search below the root preparation", 2, 1, 0, 2, false},
  };
  for (const TGateCase& c : cases) {
    TProbeCounters counters{};
    counters.m_ucCandidateFilterNesting = c.filterNesting;
    counters.m_ucRootPreparationRunning = c.rootPreparation;
    counters.m_ucQuickerMateNesting = c.quickerMate;
    counters.m_ucShortMateNesting = c.shortMate;
    EXPECT_EQ(IsUnenclosedPlainFilterCall(counters), c.due) << c.name;
  }
}

}  // namespace
