#pragma once
// TMovesLogState: the thread's moves log. Owner: the search (its moves log
// and the roots that open it); readers: none outside the search.

#include <cstdint>
#include <cstdio>

struct TMovesLogState {
  // The file (null until a line needs it), the slot it was opened for, and
  // whether it was inherited from the context this one was cloned from
  // (non-zero: that context closes it).
  std::uint16_t m_usSharedLogFile;
  std::FILE* m_pMovesLogFile;
  std::int32_t m_nMovesLogSlot;
  // The reason the log prints after a doubtful answer: an SH_ bit, or -1
  // for a register answer (0 after a register's no-mate answer).
  std::int32_t m_iDecidingHeuristic;
};
static_assert(sizeof(TMovesLogState) == 24,
              "TMovesLogState is part of every copy of the search state: a new field sizes it here on purpose");
