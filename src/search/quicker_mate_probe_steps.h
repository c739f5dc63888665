#pragma once
// The quicker-mate probe as a template over its two searches, so that each
// cap is its own compiled instance and tests can watch the runs through a
// recording node. quicker_mate_probes.h gives the instances the engine uses.

#include <atomic>
#include <cstdint>

#include "board/chessboard.h"
#include "board/figure_counts.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "search/find_mate.h"
#include "search/solve_counters.h"

namespace quicker_mate {

// The generic node run at the board's plies, and the early-mate test.
using TNodeSearch = TNodeResult (*)(TChessboard* board, bool entryProbes);
using TEarlyMateTest = bool (*)(TChessboard* board, TMove* outMove);

inline constexpr std::uint16_t kUnbounded = 32767;

// Plies below which the early-mate test is not worth its searches.
constexpr std::uint16_t EarlyTestMinimumPlies(const TChessboard* b) {
  return (b->m_usNodeFlags & NF_DEPTH_VARIANT) ? 14 : 12;
}

// Step 3: whether the early-mate test may be tried in this call.
inline bool IsEarlyTestPending(const TChessboard* b, const TSearchStatePlain& st, std::uint16_t plies) {
  return b->m_ucSearchMode <= 1 && b->m_cWhiteKingChecker < 0 && !st.m_Counters.m_bQueenLineProbeActive &&
         plies >= EarlyTestMinimumPlies(b) && !(b->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK);
}

// The rook-pawn pattern lets the tolerance be armed only with one White
// piece against none.
inline bool MayArmWithRookPawnPattern(const TChessboard* b) {
  const int white = CountWhiteOfficers(b);
  const int black = CountBlackOfficers(b);
  return white == 1 && black == 0;
}

// What a probe keeps from its entry to give it back at its exit.
struct TProbeEntry {
  std::uint64_t ownCount;
  std::uint16_t tolerance;
  std::uint16_t movesCut;
  std::uint16_t plies;
};

// Step 1: one more probe on the thread.
inline TProbeEntry EnterProbe(const TChessboard* board) {
  TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  ++st.m_Counters.m_ucQuickerMateNesting;
  return {st.m_Counters.m_ullOwnPositionCount, st.m_Counters.m_usQuickerMateRegisterMoves,
          st.m_Counters.m_usQuickerMateMovesCut, board->m_usPliesLeft};
}

// The exit, on every path: the thread's own count forgets the positions
// this probe visited (they never reached the shared count), the board's
// plies and the tolerance are put back, one probe fewer.
inline void LeaveProbe(TChessboard* board, const TProbeEntry& entry) {
  TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  st.m_Counters.m_ullOwnPositionCount = entry.ownCount;
  board->m_usPliesLeft = entry.plies;
  const bool outermost = st.m_Counters.m_ucQuickerMateNesting == 1;
  st.m_Counters.m_usQuickerMateRegisterMoves = outermost ? 0 : entry.tolerance;
  st.m_Counters.m_usQuickerMateMovesCut = outermost ? 0 : entry.movesCut;
  --st.m_Counters.m_ucQuickerMateNesting;
}

// Steps 2 to 5 between EnterProbe and LeaveProbe: the runs at 1, 3, 5, ...
// up to n (one run at n for the single-run form), each on the board with
// its plies set to the run's limit and put back by value afterwards.
template <bool SingleRun, TNodeSearch Node, TEarlyMateTest EarlyTest>
bool RunLimits(TChessboard* board, std::uint16_t n) {
  TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  const std::uint16_t plies = board->m_usPliesLeft;
  bool earlyPending = IsEarlyTestPending(board, st, plies);
  const bool outermost = st.m_Counters.m_ucQuickerMateNesting == 1;
  if (outermost) {
    st.m_Counters.m_usQuickerMateRegisterMoves = 0;
    st.m_Counters.m_usQuickerMateMovesCut = 0;
    st.m_Counters.m_usQuickerMateRootPlies = plies;
    st.m_Counters.m_pQuickerMateRootBoard = board;
  }
  for (std::uint16_t i = SingleRun ? n : 1; i <= n; i = static_cast<std::uint16_t>(i + 2)) {
    if (earlyPending && board->m_bWhiteListsValid && (i >= plies / 3 || i + 1 >= n) &&
        st.m_Counters.m_ucDoubtfulCheckNesting == 0) {
      // The early test searches as it would outside any probe.
      --st.m_Counters.m_ucQuickerMateNesting;
      const std::uint16_t tolerance = st.m_Counters.m_usQuickerMateRegisterMoves;
      const std::uint16_t cut = st.m_Counters.m_usQuickerMateMovesCut;
      st.m_Counters.m_usQuickerMateRegisterMoves = 0;
      st.m_Counters.m_usQuickerMateMovesCut = 0;
      const bool early = EarlyTest(board, nullptr);
      st.m_Counters.m_usQuickerMateRegisterMoves = tolerance;
      st.m_Counters.m_usQuickerMateMovesCut = cut;
      ++st.m_Counters.m_ucQuickerMateNesting;
      if (early) return true;
      earlyPending = false;
    }
    const TChessboard saved = *board;
    // The moves between this run's limit and the node's horizon.
    const std::uint16_t d = static_cast<std::uint16_t>((plies - i) / 2);
    if (outermost) {
      st.m_Counters.m_usQuickerMateMovesCut = d;
      if (i + 6 == n) {
        if ((!st.m_HeuristicLine.m_Unwritten.m_bRookPawnPattern || MayArmWithRookPawnPattern(board)) &&
            plies - i > 14 && !(board->m_usNodeFlags & NF_GLOBAL_REGISTER)) {
          st.m_Counters.m_bQuickerMateToleranceUsed = false;
          st.m_Counters.m_usQuickerMateRegisterMoves = d;
        }
      } else if (i + 6 > n && st.m_Counters.m_usQuickerMateRegisterMoves != 0) {
        st.m_Counters.m_usQuickerMateRegisterMoves = d;
      }
    } else {
      st.m_Counters.m_usQuickerMateMovesCut = static_cast<std::uint16_t>(st.m_Counters.m_usQuickerMateMovesCut + d);
      if (st.m_Counters.m_usQuickerMateRegisterMoves != 0)
        st.m_Counters.m_usQuickerMateRegisterMoves =
            static_cast<std::uint16_t>(st.m_Counters.m_usQuickerMateRegisterMoves + d);
    }
    if (plies + 1 < NODE_STACK_SIZE) st.m_Line.m_usPlyMaxValues[i + 1] = st.m_Line.m_usPlyMaxValues[plies + 1];
    board->m_usPliesLeft = i;
    const TNodeResult result = Node(board, true);
    *board = saved;
    if (!outermost) {
      if (st.m_Counters.m_usQuickerMateRegisterMoves != 0)
        st.m_Counters.m_usQuickerMateRegisterMoves =
            static_cast<std::uint16_t>(st.m_Counters.m_usQuickerMateRegisterMoves - d);
      if (st.m_Counters.m_usQuickerMateMovesCut != 0)
        st.m_Counters.m_usQuickerMateMovesCut = static_cast<std::uint16_t>(st.m_Counters.m_usQuickerMateMovesCut - d);
    }
    // Doubtful, a repetition and the end of the forced-mate depth count as
    // not found.
    if (IsMate(result)) return true;
  }
  return false;
}

// One call of a fixed-cap probe.
template <std::uint16_t Cap, bool SingleRun, TNodeSearch Node, TEarlyMateTest EarlyTest>
bool Probe(TChessboard* board) {
  const TProbeEntry entry = EnterProbe(board);
  const std::uint16_t n = entry.plies < Cap ? entry.plies : Cap;
  const bool found = RunLimits<SingleRun, Node, EarlyTest>(board, n);
  LeaveProbe(board, entry);
  return found;
}

}  // namespace quicker_mate
