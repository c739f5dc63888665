/*
 * Judges whether Black's replies in a position all run into a White mate within a ply limit, using
 * stored results and one short mate question. Each reply is put to the temporary register, then to
 * the short mate question, then to the global register, and the first source with a verdict
 * settles it. An escaping reply decides the whole answer, while an open one only lowers it to
 * undecided.
 */
#include "predicates/register_reply_proofs.h"

#include "board/global_register_answer.h"
#include "board/global_register_registry.h"
#include "board/heuristics_entry_calls.h"
#include "board/line_rights.h"
#include "board/make_black_move.h"
#include "board/men_on_board.h"
#include "board/register_comparability.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "predicates/short_mate_questions.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"
#include "register/register_caller_protocol.h"

namespace {

constexpr std::uint16_t kMinRootPlies = 10;
constexpr std::uint16_t kMinReplyPlies = 3;
constexpr std::uint16_t kMinShortMateLimit = 3;
constexpr int kMaxMenForSmallEndings = 6;

// Open means that a source has no verdict, so the next one may still be asked; it never counts as
// an escape.
enum class TReplyProof : std::uint8_t { Mated, Escapes, Open };

constexpr std::uint16_t kMinScorerPliesForSmallEndings = 16;

// A reduced scorer runs whose outermost board has 16 plies or more left.
bool ReducedScorerProbesSmallEndings(const TChessboard* reply) {
  return HeuristicsEntryOf(reply).ReducedScorerOuterPlies(reply) >= kMinScorerPliesForSmallEndings;
}

bool MayAskTemporaryRegister(const TChessboard* reply) {
  // A reply with 2 plies left passes only while both quicker-mate counters are non-zero; the
  // root-ply minimum and comparability hold in either case.
  const TSearchStatePlain& st = StateOf(reply);
  const bool quickerMateProbe =
      st.m_Counters.m_ucQuickerMateNesting != 0 && st.m_Counters.m_usQuickerMateRegisterMoves != 0;
  return reply->m_usRootPlies >= kMinRootPlies && (reply->m_usPliesLeft >= kMinReplyPlies || quickerMateProbe) &&
         IsRegisterComparable(reply);
}

// The main table only: a mate stored under a heuristics key proves nothing.
TReplyProof FromTemporaryRegister(TChessboard* reply, std::uint16_t limit) {
  const TChessProblem* problem = ProblemOf(reply);
  TAggregatedTemporaryChessboardRegister* reg = problem != nullptr ? FindTemporaryRegister(problem) : nullptr;
  if (reg == nullptr || !MayAskTemporaryRegister(reply)) return TReplyProof::Open;
  const std::uint8_t answer = ProbeTemporaryRegisterMainTable(*reg, reply, limit);
  if (answer == REGISTER_MATE) return TReplyProof::Mated;
  if (answer == REGISTER_NO_MATE) return TReplyProof::Escapes;
  return TReplyProof::Open;
}

TReplyProof FromGlobalRegister(const TChessboard* reply, std::uint16_t limit) {
  const TGlobalRegisterPin reg(FindGlobalRegisterForReply(reply));
  // The data know neither castling nor en passant.
  if (!reg || !HasNoCastlingOrEnPassantRights(reply)) return TReplyProof::Open;
  const TGlobalRegisterAnswer answer = ReadGlobalRegisterPlies(reg->IsMateByIndex(reply));
  if (answer.MatesWithin(limit)) return TReplyProof::Mated;
  if (answer.RefutesWithin(limit)) return TReplyProof::Escapes;
  return TReplyProof::Open;
}

TReplyProof ProveReply(TChessboard* board, TChessboard* reply, std::uint16_t limit) {
  const TReplyProof stored = FromTemporaryRegister(reply, limit);
  if (stored != TReplyProof::Open) return stored;
  // With a limit of 2 this question is skipped and the global register is asked next.
  if (limit >= kMinShortMateLimit && IsWhiteMateWithinTwoAfter(board, reply)) return TReplyProof::Mated;
  return FromGlobalRegister(reply, limit);
}

}  // namespace

std::uint8_t EveryBlackReplyMatedViaRegisters(TChessboard* board, std::uint16_t plyLimit) {
  // A zero plyLimit stands for the board's own depth less the ply the reply uses: 8 plies left
  // give a limit of 7. With 0 left the subtraction wraps to 65535, but the test below returns
  // before any reply is judged by it.
  const std::uint16_t limit = plyLimit != 0 ? plyLimit : static_cast<std::uint16_t>(board->m_usPliesLeft - 1);
  TMove replies[MAX_MOVES];
  const std::uint8_t count = ListBlackRepliesOfSide(board, replies);
  // No ply left to make a reply on leaves it open.
  if (count > 0 && board->m_usPliesLeft == 0) return REPLIES_UNDECIDED;
  std::uint8_t result = EVERY_REPLY_MATED;
  const TWalkAnswer walk = AnswerEveryListedBlackReply(board, replies, count, [&](TChessboard* reply) {
    const TReplyProof proof = ProveReply(board, reply, limit);
    // The walk goes on after an open reply, because a later one may still escape and override the
    // undecided result.
    if (proof == TReplyProof::Open) result = REPLIES_UNDECIDED;
    return proof != TReplyProof::Escapes;
  });
  return walk == TWalkAnswer::Answered ? result : SOME_REPLY_ESCAPES;
}

// The node flag takes precedence over the count of men. Without it, a reply with 7 men gets null,
// which the caller turns into Open.
TGlobalRegister* FindGlobalRegisterForReply(const TChessboard* reply) {
  if ((reply->m_usNodeFlags & NF_GLOBAL_REGISTER) != 0) return GetGlobalRegisterForNode(reply);
  if (MenOnBoard(reply) <= kMaxMenForSmallEndings && ReducedScorerProbesSmallEndings(reply))
    return GetGlobalRegister(reply);
  return nullptr;
}
