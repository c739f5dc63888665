#pragma once
// What the two halves of the generic node share: child slots, the node
// count, the register protocol, the repetition horizon and the moves-log
// calls. Private to find_mate*.cpp.

#include <atomic>
#include <cstdint>

#include "board/chessboard.h"
#include "board/global_register.h"
#include "board/global_register_answer.h"
#include "board/move.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "problem/chess_problem.h"
#include "register/register_caller_protocol.h"
#include "search/find_mate.h"
#include "search/moves_log.h"
#include "search/short_mate_register.h"
#include "search/solve_counters.h"

namespace find_mate {

using ::StateOf;

// A copy of the node in the slot for its children, linked to it.
inline TChessboard* MakeChildCopy(TChessboard* node) {
  TChessboard* child = ChildSlotOf(node);
  *child = *node;
  child->m_pParent = node;
  return child;
}

// One more position visited, by this thread and (outside probes) by the
// solve.
inline void CountNode(const TChessboard* b) { CountVisitedPosition(b); }

// The store conditions: a deep enough root, at least 3 plies, no stop,
// request or leave aimed at the thread, stores allowed, the squares telling
// every right.
inline bool MayStore(const TChessboard* b) {
  return StateOf(b).m_Counters.m_ucRegisterStoresForbidden == 0 && short_mate_register::MayStore(b);
}

inline void StoreCertain(TChessboard* b, std::uint16_t plies, bool mate) {
  if (MayStore(b)) StoreInTemporaryRegister(*ProblemOf(b)->m_TemporaryRegister, b, plies, mate);
}

inline void StoreDoubtful(TChessboard* b, std::uint16_t plies) {
  if (MayStore(b)) StoreDoubtfulInTemporaryRegister(*ProblemOf(b)->m_TemporaryRegister, b, plies);
}

// Entry `level + 1` of the repetition horizon takes entry `level` when that
// is larger.
inline void MergeHorizon(TSearchStatePlain& st, std::uint16_t level) {
  if (level + 1 < NODE_STACK_SIZE && st.m_Line.m_usPlyMaxValues[level] > st.m_Line.m_usPlyMaxValues[level + 1])
    st.m_Line.m_usPlyMaxValues[level + 1] = st.m_Line.m_usPlyMaxValues[level];
}

// Moves log: only the logging instances write it.
template <bool LogMoves>
inline void LogMove(const TChessboard* b, TMove move, bool made) {
  if constexpr (LogMoves) ::LogMove(b, &move, made);
}
// The log line takes the result's byte.
template <bool LogMoves>
inline void LogResult(const TChessboard* b, TNodeResult result) {
  if constexpr (LogMoves) ::LogResult(b, static_cast<std::uint8_t>(result));
}
// A register answer logged as the node's result, byte for byte.
template <bool LogMoves>
inline void LogRegisterAnswer(const TChessboard* b, std::uint8_t answer) {
  if constexpr (LogMoves) ::LogResult(b, answer);
}
template <bool LogMoves>
inline void LogText(const TChessboard* b, const char* text) {
  if constexpr (LogMoves) ::LogText(b, text);
}
template <bool LogMoves>
inline void SetDecidingHeuristic(const TChessboard* b, std::int32_t reason) {
  if constexpr (LogMoves) StateOf(b).m_MovesLog.m_iDecidingHeuristic = reason;
}

// The precalculated data's answer for a White-to-move board within its
// plies: mate, no mate (none at all or only a longer one), or not known
// where the data hold nothing for it.
inline TNodeResult GlobalRegisterVerdict(const TGlobalRegister& reg, const TChessboard* b) {
  const TGlobalRegisterAnswer answer = ReadGlobalRegisterPlies(reg.IsMateByIndex(b));
  if (answer.MatesWithin(b->m_usPliesLeft)) return TNodeResult::Mate;
  if (answer.RefutesWithin(b->m_usPliesLeft)) return TNodeResult::NoMate;
  return TNodeResult::NotKnown;
}

}  // namespace find_mate
