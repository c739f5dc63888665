/*
 * Looks up what a solved position cost and adds that to the problem's counters as if it had been
 * searched again. The work is done in CountKnownCost, whose proof flag decides whether the proof
 * counters grow too.
 */
#include "search/solved_position_cache.h"

#include <atomic>
#include <exception>

#include "board/search_context.h"
#include "problem/chess_problem.h"
#include "problem/heuristic_snapshot.h"

namespace {

bool CountKnownCost(TChessProblem* problem, const TChessboard* board, std::uint32_t shWord, std::int32_t heuristicsKey,
                    bool proof) {
  if (problem == nullptr) return false;
  std::int64_t nodes = 0;
  try {
    if (!FindSolvedPositionCost(problem, board, shWord, heuristicsKey, nodes)) return false;
  } catch (const std::exception&) {
    // Not known: the position is searched again.
    return false;
  }
  // A cost of 0 or less adds nothing, yet the answer stays true: the position is known.
  if (nodes > 0) {
    problem->m_nNodeCount.fetch_add(static_cast<std::uint64_t>(nodes), std::memory_order_relaxed);
    if (proof) {
      // With proof set, a cost of 500 adds 500 to the node count, to the proof count and, when the
      // board has a search context, to that context's own proof count.
      problem->m_nNodeCount2.fetch_add(static_cast<std::uint64_t>(nodes), std::memory_order_relaxed);
      if (board->m_pSearchContext != nullptr)
        board->m_pSearchContext->m_State.m_Plain.m_Counters.m_ullOwnProofCount += static_cast<std::uint64_t>(nodes);
    }
  }
  return true;
}

}  // namespace

bool LookupProblemPositionCache(TChessProblem* problem, const TChessboard* board, std::uint32_t shWord,
                                std::int32_t heuristicsKey) {
  return CountKnownCost(problem, board, shWord, heuristicsKey, false);
}

bool ApplySolvedPositionCost(TChessProblem* problem, const TChessboard* board, std::uint32_t shWord,
                             std::int32_t heuristicsKey) {
  return CountKnownCost(problem, board, shWord, heuristicsKey, true);
}
