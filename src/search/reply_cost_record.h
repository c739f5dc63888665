#pragma once
// What each of Black's replies cost to refute, measured by the defence
// analysis around the reply's search: the growth of the problem's cost
// counter and the milliseconds spent. The costliest reply becomes the
// preferred one.

#include <cstdint>
#include <vector>

#include "board/move.h"
#include "problem/chess_problem.h"

struct TReplyCost {
  std::uint32_t m_uMove;
  std::uint64_t m_ullCost;
  std::uint32_t m_uMilliseconds;
  std::uint8_t m_bQuickerMate;
};

// With the unique flag set a reply is recorded once: its first cost stays.
struct TReplyCostList {
  std::vector<TReplyCost> m_vCosts;
  std::uint8_t m_bUnique = 0;
};

// Opened before a reply is searched, finished (and freed) after it.
struct TReplyCostRecord {
  std::uint32_t m_uMove = 0;
  TChessProblem* m_pProblem = nullptr;
  TReplyCostList* m_pTarget = nullptr;
  std::uint64_t m_ullCostAtStart = 0;
  std::uint32_t m_uTickAtStart = 0;
  std::uint8_t m_bQuickerMate = 0;  // a quicker mate with additional moves was found for the reply
  std::uint8_t m_bDiscard = 0;      // the cost must not be recorded (a doubtful reply)
};

// A new record for the reply, reading the problem's cost counter and the
// tick now.
TReplyCostRecord* OpenReplyCostRecord(TMove reply, TChessProblem* problem, TReplyCostList* target);

// Appends the reply's cost to the record's list unless the record is
// discarded (or, with the list's unique flag, the reply is there already),
// and frees the record. Nothing for a null record.
void FinishReplyCostRecord(TReplyCostRecord* record);
