#pragma once
// The online tablebase as one solve sees it: the program's service and the
// solve's snapshot of the tablebase settings. A solve without a service
// asks nothing and reads no answer. The solve session holds the record for
// the length of a run and lends it to the problem, where the root's
// preparation finds it.
//
// Before the search the session asks about the start position on a query
// thread of the service and waits for the answer, never longer than the
// limit: an answer that comes later, or not at all, only means that the
// search goes without it.

#include <cstdint>

#include "board/chessboard.h"
#include "tablebase/tablebase_service.h"
#include "tablebase/tablebase_settings.h"

struct TSolveTablebase {
  TTablebaseService* m_pService = nullptr;  // borrowed; null: no tablebase
  TTablebaseSettings m_Settings;
};

// How long the start of a solve waits for the start position's answer.
inline constexpr std::int32_t START_POSITION_ANSWER_WAIT_MS = 1500;

// Reads the cache file of the start board (with a service, whatever the
// levels), asks about the start position on a query thread and waits up to
// waitMs for the query to end (besides the starter's own wait for its turn,
// which the settings bound). True when the query ended within the wait, its
// answer (if any) then in the cache; false when nothing was asked (no
// service, LichessLevels negative, more than seven men, no turn) or the
// wait ran out.
bool AskTablebaseAboutStartPosition(const TSolveTablebase& tablebase, const TChessboard* start,
                                    std::int32_t waitMs = START_POSITION_ANSWER_WAIT_MS);
