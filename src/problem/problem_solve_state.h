#pragma once
// TProblemSolveState: what only a solve of a problem needs, kept apart from
// the problem so that a collection of hundreds of thousands of problems does
// not carry it for each one. The problem makes it when a solve starts
// (AcquireSolveMemory) or its start board gets a search context, and frees
// it with that context once no solve of the problem runs
// (ReleaseSolveMemory); what the window shows after a solve (key moves,
// heuristics text, statistics, progress) stays on the problem itself.

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/critical_section.h"
#include "problem/heuristic_snapshot.h"
#include "problem/relaxation_clock.h"

inline constexpr int NODE_SAMPLE_COUNT = 300;  // move numbers sampled by m_aNodesAtEntry/Exit

struct TProblemSolveState {
  TRelaxationClock m_RelaxationClock;
  std::map<std::uint32_t, std::int64_t> m_mapFirstMoveNodes;  // MoveKey -> nodes
  // Guards m_mapFirstMoveNodes while several threads may write it.
  TCriticalSection m_csFirstMoveNodes;
  std::set<TKeptPosition, TKeptPositionLess> m_setKeptPositions;
  // Guards the kept positions while the root's moves are evaluated on
  // several threads.
  TCriticalSection m_csKeptPositions;
  std::set<std::pair<std::uint32_t, std::uint32_t>> m_setHeuristicPairs;  // (SH_ word, key)
  TCriticalSection m_csHeuristicPairs;  // guards the pairs and the problem's m_nProgressTotal changes
  std::string m_sStatusText;
  // m_nNodeCount2 when a node at move number k (plies / 2) starts and ends.
  std::array<std::uint64_t, NODE_SAMPLE_COUNT> m_aNodesAtEntry{};
  std::array<std::uint64_t, NODE_SAMPLE_COUNT> m_aNodesAtExit{};
  TSolvedPositionCosts m_mapSolvedPositionCosts;

  TProblemSolveState() = default;
  TProblemSolveState(const TProblemSolveState&) = delete;
  TProblemSolveState& operator=(const TProblemSolveState&) = delete;
};
