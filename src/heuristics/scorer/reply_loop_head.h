#pragma once
// What the scorer does with each reply before its rules grade it: the
// reply is made on a child board, a repetition of the line is recognised,
// Black checks and the temporary register may decide the node, and the
// per-reply special-heuristic check runs.

#include "board/move.h"
#include "heuristics/scorer/scorer_call.h"

enum class THeadOutcome : std::uint8_t {
  Score,    // the reply goes on to the rules
  Next,     // the reply is settled (pruned, or given its byte): next reply
  Decided,  // the call ends with call.m_Decision
};

// The reply moves[index] of the list. Writes byte 3 where the head settles
// the reply; copies a deciding reply over the list's first entry.
THeadOutcome RunReplyLoopHead(TScorerCall& call, TMove* moves, int index);

// The reply moves[index] made on the node's child slot (child): a refused
// reply gets the pruned byte; one that make-move doubts is copied over the
// list's first entry and decides the node, unless the call only orders.
enum class TReplyMade : std::uint8_t { Refused, Decides, Made };
TReplyMade MakeReplyOnChild(TChessboard* node, TMove* moves, int index, bool ordersOnly, TChessboard*& child);

// The start of both scorers' reply heads: the reply's facts reset to the
// move moves[index], the reply made on the child, and on a made reply the
// child, the moved man and the captured kind noted.
template <class TReply>
TReplyMade StartReply(TChessboard* node, TMove* moves, int index, bool ordersOnly, TReply& reply) {
  reply = TReply{};
  reply.m_Move = moves[index];
  reply.m_iFrom = moves[index].m_ucFrom;
  reply.m_iTo = moves[index].m_ucTo;
  TChessboard* child = nullptr;
  const TReplyMade made = MakeReplyOnChild(node, moves, index, ordersOnly, child);
  if (made != TReplyMade::Made) return made;
  reply.m_pChild = child;
  reply.m_MovedMan = node->m_ucSquares[reply.m_iFrom];
  reply.m_ucCapturedKind = reply.m_Move.IsNull() ? 0 : KindOf(node->m_ucSquares[reply.m_iTo]);
  return made;
}

// The byte of a pruned reply, and of one repeating a far position.
inline constexpr std::uint8_t PRUNED_REPLY = 127;
inline constexpr std::int8_t REPEATING_REPLY = -128;
