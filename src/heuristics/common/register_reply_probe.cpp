/*
 * Plays each Black reply on the child slot and grades the result from stored knowledge alone,
 * asking the temporary register first and the precalculated data only when that leaves the reply
 * unknown. A known escape or a doubtful move ends the loop at once. An unknown reply merely clears
 * a flag, because a later one may still prove an escape.
 */
#include "heuristics/common/register_reply_probe.h"

#include "board/global_register_answer.h"
#include "board/global_register_registry.h"
#include "board/line_rights.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/register_comparability.h"
#include "board/search_context.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"
#include "register/register_caller_protocol.h"

namespace {

enum class TReplyKnowledge : std::uint8_t { Mated, Escapes, Unknown };

// The temporary register's word on the child: a mate, a known escape (no
// mate, or a doubtful entry), or nothing stored (253, 254).
TReplyKnowledge AskTemporaryRegister(TChessboard* child) {
  const TChessProblem* problem = ProblemOf(child);
  TAggregatedTemporaryChessboardRegister* reg = problem != nullptr ? FindTemporaryRegister(problem) : nullptr;
  // A gate that is not met answers Unknown rather than Escapes, so the caller still goes on to the
  // precalculated data.
  if (reg == nullptr || child->m_usRootPlies <= 9) return TReplyKnowledge::Unknown;
  const TProbeCounters& counters = StateOf(child).m_Counters;
  const bool quicker = counters.m_ucQuickerMateNesting != 0 && counters.m_usQuickerMateMovesCut > 0;
  if (!(child->m_usPliesLeft >= 3 || quicker) || !IsRegisterComparable(child)) return TReplyKnowledge::Unknown;
  const std::uint8_t r = LookupTemporaryRegister(*reg, child, child->m_usPliesLeft);
  // Values 1 to 127 are mates; 0 and those from 128 up, apart from 253 and 254, fall through to an
  // escape. So 5 gives Mated, 0 gives Escapes and 254 gives Unknown.
  if (r >= 1 && r <= 127) return TReplyKnowledge::Mated;
  if (r == 253 || r == 254) return TReplyKnowledge::Unknown;
  return TReplyKnowledge::Escapes;
}

// The precalculated data, only where make-move found them covering the
// node. "No data" settles nothing either way.
TReplyKnowledge AskGlobalRegister(const TChessboard* board, const TChessboard* child) {
  if ((board->m_usNodeFlags & NF_GLOBAL_REGISTER) == 0) return TReplyKnowledge::Unknown;
  // The data hold no position with a castling right or an en-passant take.
  if (!HasNoCastlingOrEnPassantRights(child)) return TReplyKnowledge::Unknown;
  const TGlobalRegisterPin reg(GetGlobalRegisterForNode(child));
  if (!reg) return TReplyKnowledge::Unknown;
  const TGlobalRegisterAnswer answer = ReadGlobalRegisterPlies(reg->IsMateByIndex(child));
  // Both questions are put against the child's own remaining plies, so an answer that settles
  // nothing within them stays Unknown.
  if (answer.MatesWithin(child->m_usPliesLeft)) return TReplyKnowledge::Mated;
  if (answer.RefutesWithin(child->m_usPliesLeft)) return TReplyKnowledge::Escapes;
  return TReplyKnowledge::Unknown;
}

}  // namespace

std::uint8_t ProbeGlobalRegisterAfterBlackMoves(TChessboard* board, int /*unused*/) {
  TMove replies[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(board, replies);
  bool made = false, allSettled = true;
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return REPLY_PROBE_UNDECIDED;
    TMove reply = replies[i];
    const std::uint8_t result = MakeBlackMove(child, reply, false);
    if (result == MAKE_MOVE_DOUBTFUL) return REPLY_PROBE_ESCAPES;
    if (result == MAKE_MOVE_REFUSED) continue;
    made = true;
    TReplyKnowledge known = AskTemporaryRegister(child);
    if (known == TReplyKnowledge::Unknown) known = AskGlobalRegister(board, child);
    if (known == TReplyKnowledge::Escapes) return REPLY_PROBE_ESCAPES;
    if (known == TReplyKnowledge::Unknown) allSettled = false;
  }
  if (made) return allSettled ? REPLY_PROBE_ALL_MATED : REPLY_PROBE_UNDECIDED;
  // Reached only when no reply could be made: in check that is mate and counts as all mated,
  // otherwise it is stalemate.
  return board->m_cBlackKingChecker == CHECKER_NONE ? REPLY_PROBE_ESCAPES : REPLY_PROBE_ALL_MATED;
}
