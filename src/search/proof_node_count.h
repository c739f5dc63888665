#pragma once
// The proof-node count that the defence analysis keeps with its White nodes
// (node kinds 1 and 2): the positions of White's mating tree, not the work
// spent on it. A White node with at most 3 plies counts 1; a Black node
// keeps what its replies counted, since every reply has to be refuted; a
// White node that mates keeps only what its mating move added. Each stored
// position files what it cost, so that a later register answer for it can
// count as if it had been searched again. Private to find_mate*.cpp.

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "board/chessboard.h"
#include "problem/chess_problem.h"
#include "problem/heuristic_snapshot.h"
#include "search/solved_position_cache.h"

namespace find_mate {

// Node kinds: 0 the main search, 1 the White node of the defence analysis,
// 2 the light node below its replies.
template <int NodeKind>
inline constexpr bool kKeepsProofCount = NodeKind == 1 || NodeKind == 2;

inline std::uint64_t ProofCount(const TChessboard* b) {
  return ProblemOf(b) != nullptr ? ProblemOf(b)->m_nNodeCount2.load(std::memory_order_relaxed) : 0;
}

// What one White node of kind 1 or 2 needs to keep the count: the count
// when it started (the base of its cost), when it passed its register
// steps, and when its current move started.
class TProofNodeMarks {
 public:
  explicit TProofNodeMarks(const TChessboard* b) : m_ullBase(ProofCount(b)) {}

  // After the register steps; the node's depth slot records it too.
  void MarkEntry(const TChessboard* b) {
    m_ullEntry = ProofCount(b);
    TProblemSolveState* solve = FindSolveState(ProblemOf(b));
    WriteSlot(b, solve != nullptr ? solve->m_aNodesAtEntry.data() : nullptr, m_ullEntry);
  }

  // A light node with at most 3 plies is a node of the tree: both counts.
  static void CountLightNode(const TChessboard* b) {
    if (ProblemOf(b) == nullptr) return;
    ProblemOf(b)->m_nNodeCount2.fetch_add(1, std::memory_order_relaxed);
    ++b->m_pSearchContext->m_State.m_Plain.m_Counters.m_ullOwnProofCount;
  }

  void MarkMoveStart(const TChessboard* b) {
    m_ullMoveStart = ProofCount(b);
    TProblemSolveState* solve = FindSolveState(ProblemOf(b));
    WriteSlot(b, solve != nullptr ? solve->m_aNodesAtExit.data() : nullptr, m_ullMoveStart);
  }

  // The move just searched mates: what the moves before it (and this
  // node's own count) added is taken back. Taken from the count, never
  // written over it, so that nothing counted elsewhere meanwhile is lost.
  void TakeBackFailedMoves(const TChessboard* b) const {
    if (ProblemOf(b) != nullptr && m_ullMoveStart > m_ullEntry) {
      ProblemOf(b)->m_nNodeCount2.fetch_sub(m_ullMoveStart - m_ullEntry, std::memory_order_relaxed);
      b->m_pSearchContext->m_State.m_Plain.m_Counters.m_ullOwnProofCount -= m_ullMoveStart - m_ullEntry;
    }
  }

  // Files what the position cost since the node started under the pair
  // (mate and no-mate records under (0, 0), doubtful ones under the
  // node's own pair). Nothing when the count did not rise.
  void RecordCost(const TChessboard* b, std::uint32_t shWord, std::int32_t heuristicsKey) const {
    const std::uint64_t now = ProofCount(b);
    if (ProblemOf(b) == nullptr || now <= m_ullBase) return;
    RecordSolvedPositionCost(ProblemOf(b), b->m_usPliesLeft, b, shWord, heuristicsKey,
                             static_cast<std::int64_t>(now - m_ullBase));
  }

 private:
  // One slot per depth, half the plies left.
  static void WriteSlot(const TChessboard* b, std::uint64_t* slots, std::uint64_t value) {
    const int slot = b->m_usPliesLeft / 2;
    if (slots != nullptr && slot < NODE_SAMPLE_COUNT) slots[slot] = value;
  }

  std::uint64_t m_ullBase;
  std::uint64_t m_ullEntry = 0;
  std::uint64_t m_ullMoveStart = 0;
};

// The stand-in for kind 0, which keeps no proof count.
struct TNoProofNodeMarks {
  explicit TNoProofNodeMarks(const TChessboard*) {}
  void MarkEntry(const TChessboard*) {}
  static void CountLightNode(const TChessboard*) {}
  void MarkMoveStart(const TChessboard*) {}
  void TakeBackFailedMoves(const TChessboard*) const {}
  void RecordCost(const TChessboard*, std::uint32_t, std::int32_t) const {}
};

template <int NodeKind>
using TProofMarksOf = std::conditional_t<kKeepsProofCount<NodeKind>, TProofNodeMarks, TNoProofNodeMarks>;

// In the defence analysis (outside the quicker-mate probes) a register
// answer counts only when the position's cost is known; the cost is then
// counted as if the position had been searched again: in the node count,
// and in kinds 1 and 2 in the proof count as well.
template <int NodeKind>
bool KnowsCostOfRegisterAnswer(const TChessboard* b) {
  TChessProblem* problem = ProblemOf(b);
  if constexpr (kKeepsProofCount<NodeKind>)
    return ApplySolvedPositionCost(problem, b, b->m_uiSpecialHeuristics, b->m_iHeuristicsKey);
  else
    return LookupProblemPositionCache(problem, b, b->m_uiSpecialHeuristics, b->m_iHeuristicsKey);
}

}  // namespace find_mate
