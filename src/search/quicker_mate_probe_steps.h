#pragma once
// The quicker-mate probe as a template over its two searches, so that each
// cap is its own compiled instance and tests can watch the runs through a
// recording node. quicker_mate_probes.h gives the instances the engine uses.

#include <atomic>
#include <cstdint>

#include "board/chessboard.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "search/solve_counters.h"

namespace quicker_mate {

// The generic node run at the board's plies, and the early-mate test.
using TNodeSearch = std::uint8_t (*)(TChessboard* board, bool entryProbes);
using TEarlyMateTest = bool (*)(TChessboard* board, TMove* outMove);

inline constexpr std::uint16_t kUnbounded = 32767;

// Plies below which the early-mate test is not worth its searches.
constexpr std::uint16_t EarlyTestMinimumPlies(const TChessboard* b) {
  return (b->m_usNodeFlags & NF_DEPTH_VARIANT) ? 14 : 12;
}

// Step 3: whether the early-mate test may be tried in this call.
inline bool IsEarlyTestPending(const TChessboard* b, const TSearchStatePlain& st, std::uint16_t plies) {
  return b->m_ucSearchMode <= 1 && b->m_cWhiteKingChecker < 0 && !st.m_bQueenLineProbeActive &&
         plies >= EarlyTestMinimumPlies(b) && !(b->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK);
}

// The rook-pawn pattern lets the tolerance be armed only with one White
// piece against none.
inline bool MayArmWithRookPawnPattern(const TChessboard* b) {
  const auto* c = b->m_ucFigureCounts;
  const int white = c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS];
  const int black = c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS];
  return white == 1 && black == 0;
}

// One call: the runs at 1, 3, 5, ... up to min(cap, plies) (one run at that
// limit for the single-run form), each on the board with its plies set to
// the run's limit and put back by value afterwards.
template <std::uint16_t Cap, bool SingleRun, TNodeSearch Node, TEarlyMateTest EarlyTest>
bool Probe(TChessboard* board) {
  TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  // Step 1.
  ++st.m_ucQuickerMateNesting;
  const std::uint64_t ownCountAtEntry = st.m_ullOwnPositionCount;
  const std::uint16_t savedTolerance = st.m_usQuickerMateRegisterMoves;
  const std::uint16_t plies = board->m_usPliesLeft;
  // Step 2.
  const std::uint16_t n = plies < Cap ? plies : Cap;
  // Step 3.
  bool earlyPending = IsEarlyTestPending(board, st, plies);
  // Step 4.
  const bool outermost = st.m_ucQuickerMateNesting == 1;
  if (outermost) {
    st.m_usQuickerMateRegisterMoves = 0;
    st.m_usQuickerMateRootPlies = plies;
    st.m_pQuickerMateRootBoard = board;
  }
  bool found = false;
  // Step 5.
  for (std::uint16_t i = SingleRun ? n : 1; i <= n; i = static_cast<std::uint16_t>(i + 2)) {
    // Step 5.1.
    if (earlyPending && board->m_bWhiteListsValid && (i >= plies / 3 || i + 1 >= n) &&
        st.m_ucDoubtfulCheckNesting == 0) {
      board->m_usPliesLeft = plies;
      --st.m_ucQuickerMateNesting;
      const std::uint16_t tolerance = st.m_usQuickerMateRegisterMoves;
      st.m_usQuickerMateRegisterMoves = 0;
      const bool early = EarlyTest(board, nullptr);
      st.m_usQuickerMateRegisterMoves = tolerance;
      ++st.m_ucQuickerMateNesting;
      if (early) {
        found = true;
        break;
      }
      earlyPending = false;
    }
    // Step 5.2.
    const TChessboard saved = *board;
    // Step 5.3: the moves between this run's limit and the node's horizon.
    const std::uint16_t d = static_cast<std::uint16_t>((plies - i) / 2);
    if (outermost) {
      if (i + 6 == n) {
        if ((!st.m_bRookPawnPattern || MayArmWithRookPawnPattern(board)) && plies - i > 14 &&
            !(board->m_usNodeFlags & NF_GLOBAL_REGISTER)) {
          st.m_bQuickerMateToleranceUsed = false;
          st.m_usQuickerMateRegisterMoves = d;
        }
      } else if (i + 6 > n && st.m_usQuickerMateRegisterMoves != 0) {
        st.m_usQuickerMateRegisterMoves = d;
      }
    } else if (st.m_usQuickerMateRegisterMoves != 0) {
      st.m_usQuickerMateRegisterMoves = static_cast<std::uint16_t>(st.m_usQuickerMateRegisterMoves + d);
    }
    // Step 5.4.
    if (plies + 1 < NODE_STACK_SIZE) st.m_usPlyMaxValues[i + 1] = st.m_usPlyMaxValues[plies + 1];
    // Step 5.5.
    board->m_usPliesLeft = i;
    const std::uint8_t result = Node(board, true);
    // Step 5.6.
    *board = saved;
    // Step 5.7.
    if (!outermost && st.m_usQuickerMateRegisterMoves != 0)
      st.m_usQuickerMateRegisterMoves = static_cast<std::uint16_t>(st.m_usQuickerMateRegisterMoves - d);
    // Step 5.8: 255 doubtful, 253 repetition and 252 the end of the
    // forced-mate depth count as not found.
    if (static_cast<std::int8_t>(result) > 0) {
      found = true;
      break;
    }
  }
  // Step 6. The positions this probe visited leave the shared count again;
  // what other threads added meanwhile stays.
  const std::uint64_t own = st.m_ullOwnPositionCount - ownCountAtEntry;
  st.m_ullOwnPositionCount = ownCountAtEntry;
  if (std::atomic<std::uint64_t>* shared = SharedPositionCount(board)) shared->fetch_sub(own);
  board->m_usPliesLeft = plies;
  st.m_usQuickerMateRegisterMoves = outermost ? 0 : savedTolerance;
  --st.m_ucQuickerMateNesting;
  return found;
}

}  // namespace quicker_mate
