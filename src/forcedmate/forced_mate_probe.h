#pragma once
// The quicker-mate probe of a forced-mate node: a short generic search on
// the node's own position, not held to the level's candidates, under
// heuristics that VerifyHeuristics sets. A hit proves the node.

#include <cstdint>

#include "board/chessboard.h"
#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"

namespace forced_mate {

// What a probe found, and the plies its mate lies within.
struct TProbeHit {
  bool m_bMate = false;
  std::uint16_t m_usPlies = 0;
};

// The probe's SH word on the node for the length of the probe: 0 for
// VerifyHeuristics 0; without SH_FINDFORCEDMATE (and, on a second cycle,
// SH_ASSERTBLACKKINGSURROUNDED) for 1; for 255 also the edge rule relaxed.
// Restore puts back the word, the key and the strict edge flag.
template <int VerifyHeuristics>
class TProbeHeuristics {
 public:
  explicit TProbeHeuristics(TChessboard* b)
      : m_pBoard(b), m_uWord(b->m_uiSpecialHeuristics), m_iKey(b->m_iHeuristicsKey) {
    if constexpr (VerifyHeuristics == 0) {
      b->m_uiSpecialHeuristics = 0;
    } else {
      std::uint32_t word = m_uWord & ~SH_FINDFORCEDMATE;
      if (StateOf(b).m_ForcedMate->m_bForcedMateCycleTwice) word &= ~SH_ASSERTBLACKKINGSURROUNDED;
      if constexpr (VerifyHeuristics == 255) word = RelaxEdgeRule(b, word);
      b->m_uiSpecialHeuristics = word;
    }
    b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
  }
  TProbeHeuristics(const TProbeHeuristics&) = delete;
  TProbeHeuristics& operator=(const TProbeHeuristics&) = delete;

  void Restore() {
    m_pBoard->m_uiSpecialHeuristics = m_uWord;
    m_pBoard->m_iHeuristicsKey = m_iKey;
    if (m_bStrictCleared) StateOf(m_pBoard).m_Line.m_KingMoveStrictness = m_SavedStrictness;
  }

 private:
  std::uint32_t RelaxEdgeRule(TChessboard* b, std::uint32_t word);

  TChessboard* m_pBoard;
  std::uint32_t m_uWord;
  std::int32_t m_iKey;
  bool m_bStrictCleared = false;
  TKingMoveStrictness m_SavedStrictness = TKingMoveStrictness::AsSet;
};

// SH_KEEPKINGONTHEEDGE traded for SH_ASSERTBLACKKINGSURROUNDED where White's
// material suits it; strict edge flag cleared for the probe.
std::uint32_t RelaxedEdgeWord(const TChessboard* b, std::uint32_t word, bool strict);

template <int VerifyHeuristics>
std::uint32_t TProbeHeuristics<VerifyHeuristics>::RelaxEdgeRule(TChessboard* b, std::uint32_t word) {
  if (!(word & SH_KEEPKINGONTHEEDGE)) return word;
  TSearchStatePlain& st = StateOf(b);
  const bool strict = IsKingMoveStrict(st);
  if (strict) {
    m_SavedStrictness = st.m_Line.m_KingMoveStrictness;
    st.m_Line.m_KingMoveStrictness = TKingMoveStrictness::NotStrict;
    m_bStrictCleared = true;
  }
  return RelaxedEdgeWord(b, word, strict);
}

// With a ply budget p below the plies left the probe runs as if the
// plies were p, so that what it proves lies within the node's own bound;
// its choice still reads the plies left.
// The probe of the node at p, for depth setting Depth (9, 11, 32767, 3 or
// 7). problemDepth is the problem's quicker-mate depth (negative: the
// engine chooses).
template <int Depth>
TProbeHit RunQuickerMateProbe(TChessboard* b, std::uint16_t p, std::int16_t problemDepth, bool escalated);

}  // namespace forced_mate
