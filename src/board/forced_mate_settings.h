#pragma once
// TForcedMateSettings: the parameters of SH_FINDFORCEDMATE a thread
// searches under. Owner: the heuristics layer (the choice of the
// parameters for a root, the forced-mate cycle, the relaxation, and the
// settings it applies for the session, the console and the window); readers:
// the heuristics key, the candidates' forced-mate levels and the search,
// through a const reference (owned_record.h).

#include <cstdint>

struct TForcedMateSettings {
  // The candidate level of White's moves (0 to 9) and the levels the
  // relaxation may add.
  std::int8_t m_cForcedMateLevel = 0;
  std::uint8_t m_ucForcedMateRelaxCount = 0;
  // -1 partly, 0 without, 1 with the other heuristics.
  std::int8_t m_cForcedMateWithOtherHeuristics = -1;
  bool m_bForcedMateCycleTwice = false;
  bool m_bForcedMateInitialEdgePass = false;
  bool m_bForcedMateKingZoneCaptures = false;

  // A new solve: the level 2 without relaxation, partly with the others, no
  // initial edge pass.
  void ResetForSolve() {
    m_cForcedMateLevel = 2;
    m_cForcedMateWithOtherHeuristics = -1;
    m_ucForcedMateRelaxCount = 0;
    m_bForcedMateInitialEdgePass = false;
  }
};
static_assert(sizeof(TForcedMateSettings) == 6,
              "TForcedMateSettings is part of every copy of the search state: a new field sizes it here on purpose");
