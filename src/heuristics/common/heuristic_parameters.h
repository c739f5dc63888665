#pragma once
// THeuristicParameters: the settings of the special heuristics that a
// thread's search state carries. They live in the context's heuristics
// slot, so a worker clone copies them with the rest of the state; zeroed
// bytes are their initial values.

#include <cstdint>

#include "board/layer_state_slot.h"
#include "board/search_context.h"
#include "heuristics/common/filter_line_state.h"
#include "heuristics/common/queen_rook_search_state.h"
#include "heuristics/common/relaxation_state.h"
#include "heuristics/common/reply_check_state.h"
#include "heuristics/common/scorer_state.h"

struct THeuristicParameters {
  std::uint16_t m_usDeferCheckMark;
  // The forced-mate cycle: the level it starts from, the relaxations its
  // second run allows, and the SH_ word its initial edge pass returns to.
  std::int8_t m_cForcedMateStartLevel;
  std::uint8_t m_ucForcedMateSecondCycleRelaxCount;
  std::uint32_t m_uForcedMateSavedHeuristics;
  TRelaxationState m_Relaxation;
  // The trial searches: the depth in plies of the last one that searched,
  // and the listed Black rooks and queens a trial leaves out of the list.
  std::uint8_t m_ucLastTrialDepth;
  std::uint8_t m_ucTrialLeftOutHeavyPieces;
  // What the search for the figures not to unblock found at the root
  // (FindFiguresNotToUnblock): the blocked Black figures it met (the count
  // may exceed the 16 squares kept), and per kind the board count less the
  // figures of that kind it found free to move. Zero: nothing locked.
  std::uint8_t m_ucLockedFigureCount;
  std::uint8_t m_ucLockedBlackQueens;
  std::uint8_t m_ucLockedBlackRooks;
  std::uint8_t m_ucLockedBlackBishops;
  std::uint8_t m_ucLockedBlackKnights;
  std::uint8_t m_ucLockedFigureSquares[16];
  // Its other records: the root mark (it last ran at the root), the flag of
  // its third listing pass, and the White figures boxed in at the root.
  bool m_bLockedAtRoot;
  bool m_bThirdLockingPass;
  std::uint8_t m_ucBoxedWhiteFiguresAtRoot;
  // The left file of the pair of passed Black pawns the few-men choice found
  // (read while node flag NF_PAWN_PAIR is set).
  std::uint8_t m_ucPassedPawnPairFile;
  TReplyCheckState m_ReplyChecks;
  TScorerState m_Scorer;
  // The White candidate filter's own state on the thread.
  TFilterLineState m_Filter;
  // The queen-against-rook mate searches' target, pawn and result move.
  TQueenRookSearchState m_QueenRook;
};
static_assert(kFitsLayerStateSlot<THeuristicParameters, THeuristicsSlot>,
              "THeuristicParameters fills the heuristics slot exactly: set HEURISTICS_SLOT_BYTES to its size");

inline THeuristicParameters& HeuristicParameters(TSearchStatePlain& state) {
  return LayerRecord<THeuristicParameters>(state.m_LayerSlots.m_Heuristics);
}
inline const THeuristicParameters& HeuristicParameters(const TSearchStatePlain& state) {
  return LayerRecord<THeuristicParameters>(state.m_LayerSlots.m_Heuristics);
}
