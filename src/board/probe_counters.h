#pragma once
// TProbeCounters: how deep the probes of the thread are nested and what its
// nodes counted. Owner: the search (its probes, its nodes); readers: the
// kernel's make-move, the candidates and the heuristics, which look at the
// nesting before they start work of their own.

#include <cstdint>

struct TChessboard;

struct TProbeCounters {
  // Quicker-mate probes (the probe family of the short solvers): how many
  // run on this thread, and the tolerance in moves by which the outermost
  // probe's horizon lies beyond the current node's; a node with r plies
  // left accepts a register mate of up to r + 2 x tolerance plies and then
  // sets the used flag.
  std::uint8_t m_ucQuickerMateNesting;
  bool m_bQuickerMateToleranceUsed;
  std::uint16_t m_usQuickerMateRegisterMoves;
  // Moves by which the running probe limit lies below the probing boards'
  // plies, summed over the nested probes.
  std::uint16_t m_usQuickerMateMovesCut;
  std::uint16_t m_usQuickerMateRootPlies;  // plies of the outermost probe's board
  TChessboard* m_pQuickerMateRootBoard;    // the outermost probe's board
  std::uint8_t m_ucShortMateNesting;
  std::uint8_t m_ucDoubtfulCheckNesting;     // per-reply heuristic checks running
  std::uint8_t m_ucCandidateFilterNesting;   // non-zero while the White candidate filter runs
  std::uint8_t m_ucEdgeFirstNesting;         // edge-first runs of the Black half
  std::uint8_t m_ucRegisterStoresForbidden;  // non-zero: no temporary-register stores
  bool m_bQueenLineProbeActive;              // the queen-line early test runs its searches
  // Non-zero while the root moves are prepared: that run holds one level of
  // the candidate-filter nesting for its whole length.
  std::uint8_t m_ucRootPreparationRunning;
  TChessboard* m_pShortMateRoot;  // board of the outermost SearchShortMateIteratively run
  // Positions this thread's nodes visited; every node raises it together
  // with the solve's shared count, so that a probe can take back exactly its
  // own positions from the shared count.
  std::uint64_t m_ullOwnPositionCount;
  // The same for the proof-node count of the light nodes: what this
  // thread's nodes added to it, less what they took back.
  std::uint64_t m_ullOwnProofCount;
};
static_assert(sizeof(TProbeCounters) == 48,
              "TProbeCounters is part of every copy of the search state: a new field sizes it here on purpose");
